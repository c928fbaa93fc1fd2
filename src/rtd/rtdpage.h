// The body of one page of a resistance/temperature table, for the screen,
// the printer and the disk file alike.
#pragma once
#include "rtd/catalogue.h"
#include "tool/output.h"

namespace rtd {

// The screen's page: its width and its blocks of ten lines.
constexpr int SCREEN_BLOCKS = 2;

// Values on a page of this width and these blocks.
int page_values(int charcols, int blocks);
// The left value of a page's first cell: first moved down to a whole
// multiple of ten steps. Cell k holds base + k × incr (32-bit).
float page_base(float first, float incr);

// gap_after_last: the empty line after the last block (left out where a
// printed page has no room for it).
void print_page(tool::Output& out, settings& set, const table& tb, float* first, float* last, int known,
                int charcols, int blocks, bool gap_after_last = true);
void print_pair(double lvalue, tool::Output& out, settings& set, const table& tb);

// What a pair cell shows: its right-hand value, a blank (the equations
// refuse the value), or a blank past the pages' limit of PAGE_OHMS_MAX
// ohms, where the table ends.
enum class Cell { value, blank, past_limit };
// The cell for lvalue, its right-hand value in the unit shown; past the
// limit it also lowers set.max, as the page does.
Cell pair_value(double lvalue, settings& set, const table& tb, double* right);
// Writes the cell pair_value gave, as print_pair does.
void put_pair(tool::Output& out, double lvalue, Cell cell, double right);

}  // namespace rtd
