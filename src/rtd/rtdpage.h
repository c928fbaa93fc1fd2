// The body of one page of a resistance/temperature table, for the screen,
// the printer and the disk file alike.
#pragma once
#include "rtd/catalogue.h"
#include "tool/output.h"

namespace rtd {

void print_page(tool::Output& out, settings& set, const table& tb, float* first, float* last, int known,
                int charcols, int blocks);
void print_pair(double lvalue, tool::Output& out, settings& set, const table& tb);

}  // namespace rtd
