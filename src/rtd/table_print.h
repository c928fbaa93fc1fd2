// The table on paper and on disk: the printer and disk dialogs with this
// program's positions and limits, and the writers behind them.
#pragma once
#include <functional>
#include <string>

#include "rtd/table_rows.h"
#include "tool/output.h"

namespace rtd {

void printer_menu();
void print_to_disk_menu();

// The whole table from min to max, page by page, then closes out; stops
// after a page where out does not go on.
void print_to_output(tool::Output& out);
// Columns a run without the screen adds after each pair: their headings,
// and what writes a row's (no line end).
struct ExtraColumns {
    std::string heading;
    std::function<void(tool::Output&, float, Cell, double)> row;
};
// One pair a line under a two-line heading, then closes out.
TableRows print_single_column(tool::Output& out, const ExtraColumns* extra = nullptr);
// The table on the selected printer, and to the print-to-disk file in its
// format.
void print_to_printer();
void print_to_disk();

}  // namespace rtd
