// The table on paper and on disk: the printer and disk dialogs with this
// program's positions and limits, and the writers behind them.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "rtd/rtdpage.h"

#include "tool/output.h"

namespace rtd {

void printer_menu();
void print_to_disk_menu();

// The whole table from min to max, page by page, then closes out; dest 1
// a printer (pausing for paper on single sheets), 0 a disk file.
void print_to_output(tool::Output& out, int dest);
// What a table's rows came to: those the equations give no value for
// (blank cells), and the row the pages' limit ended the table before.
struct TableRows {
    std::vector<float> blank;
    std::optional<float> cut;
};
// Each row of single_column_values with its cell, in order, until out has
// ended or a row is past the pages' limit, where the table ends as the
// screen's pages end it.
TableRows walk_rows(const tool::Output& out, const std::function<void(float, Cell, double)>& row);
// One pair a line under a two-line heading, then closes out.
TableRows print_single_column(tool::Output& out);
// Its rows' left values: every cell the screen's pages hold from min to
// max, in order, each as the page computes it.
std::vector<float> single_column_values();
// The table to the print-to-disk file in its format.
void print_to_disk();

}  // namespace rtd
