// The three totals of the worksheet.
#pragma once

namespace watt {

// Writes ssheat, wuheat and totalheat into their fields.
void display_totals();

}  // namespace watt
