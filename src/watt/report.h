// The F5 command: the worksheet as a plain-text report on a printer or in
// a .PRT file.
#pragma once
#include "tool/output.h"

namespace watt {

void print_table();

// The whole report, then closes out; dest 1 a printer, 0 a disk file.
void print_to_output(tool::Output& out, int dest);
// After a page break: on a printer with single sheets, waits for the next.
void new_page(tool::Output& out, int dest);
// The report's three total lines.
void print_totals(tool::Output& out);
// The report to the print-to-disk file.
void print_to_disk();

}  // namespace watt
