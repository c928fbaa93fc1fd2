// The table on paper and on disk: the printer and disk dialogs with this
// program's positions and limits, and the writers behind them.
#pragma once
#include "rtd/table_rows.h"
#include "tool/output.h"

namespace rtd {

void printer_menu();
void print_to_disk_menu();

// The whole table from min to max, page by page, then closes out; stops
// after a page where out does not go on.
void print_to_output(tool::Output& out);
// One pair a line under a two-line heading, then closes out.
TableRows print_single_column(tool::Output& out);
// The table on the selected printer, and to the print-to-disk file in its
// format.
void print_to_printer();
void print_to_disk();

}  // namespace rtd
