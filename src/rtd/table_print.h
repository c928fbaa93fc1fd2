// The table on paper and on disk: the printer and disk dialogs with this
// program's positions and limits, and the writers behind them.
#pragma once
#include <optional>
#include <vector>

#include "tool/output.h"

namespace rtd {

void printer_menu();
void print_to_disk_menu();

// The whole table from min to max, page by page, then closes out; dest 1
// a printer (pausing for paper on single sheets), 0 a disk file.
void print_to_output(tool::Output& out, int dest);
// One pair a line under a two-line heading, then closes out. The table
// ends before a row past the pages' limit, as the screen's pages do.
// Gives the left value of the row left out there, if any.
std::optional<float> print_single_column(tool::Output& out);
// Its rows' left values: every cell the screen's pages hold from min to
// max, in order, each as the page computes it.
std::vector<float> single_column_values();
// The table to the print-to-disk file in its format.
void print_to_disk();

}  // namespace rtd
