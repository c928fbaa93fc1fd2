// The body of one page of a resistance/temperature table, for the screen,
// the printer and the disk file alike.
#pragma once
#include "rtd/catalogue.h"
#include "tool/output.h"

namespace rtd {

void print_page(tool::Output& out, settings& set, const table& tb, float* first, float* last, int known,
                int charcols, int blocks);
void print_pair(double lvalue, tool::Output& out, settings& set, const table& tb);

// The right-hand value of the pair for lvalue, in the unit shown; false when
// the cell is blank (the equations refuse it, or it is past the page's
// limit, which also lowers set.max as the page does).
bool pair_value(double lvalue, settings& set, const table& tb, double* right);

}  // namespace rtd
