// The rows of the current table as the screen's pages hold them: the left
// values in order, and each with its cell.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "rtd/rtdpage.h"
#include "tool/output.h"

namespace rtd {

// The left values of the rows: every cell the screen's pages hold from min to
// max, in order, each as the page computes it.
std::vector<float> single_column_values();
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

}  // namespace rtd
