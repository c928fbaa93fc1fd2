// The F5 command: the worksheet as a plain-text report on a printer or in
// a .PRT file.
#pragma once
#include "tool/output.h"

namespace watt {

void print_table();

// The whole report, then closes out; stops at a page break where out
// does not go on.
void print_to_output(tool::Output& out);
// The report's three total lines.
void print_totals(tool::Output& out);
// The report on the selected printer, and to the print-to-disk file.
void print_to_printer();
void print_to_disk();

}  // namespace watt
