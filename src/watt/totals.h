// The three totals of the worksheet.
#pragma once

namespace watt {

// Recomputes ssheat, wuheat and totalheat from all columns and shows them.
void update_totals();

// Writes ssheat, wuheat and totalheat into their fields.
void display_totals();

}  // namespace watt
