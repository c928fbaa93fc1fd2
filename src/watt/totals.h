// The three totals of the worksheet.
#pragma once

namespace watt {

// Sums ssheat, wuheat and totalheat from all columns and shows them.
void update_totals();

// A total as the worksheet and the report show it, 10 characters; s holds
// at least 13 bytes.
void total_text(double total, char* s);

// Writes ssheat, wuheat and totalheat into their fields.
void display_totals();

}  // namespace watt
