// What the look-up rows share: the value field typed on the cell, and the
// pick-list window over a material table.
#pragma once
#include "tool/select.h"
#include "watt/cell_field.h"
#include "watt/materials.h"

namespace watt {

// Runs an empty field on the cell of row. True when it ended with F1 (the
// look-up is wanted). Otherwise a typed value, converted by code, goes into
// vars[store] of the column and change is set; an untouched field changes
// nothing. key is the key that ended the field.
bool typed_or_f1(int row, int col, char code, int store, int& key);

struct pick_list {
    int y1;  // top line of the window; the list itself starts on line 8
    const char* title;
    const char* header;
    const data* table;
    int count;
    tool::show_fn show;
};

// Opens the list window with the bar on start, lets the user pick and closes
// the window. The entry picked (Esc: the one the bar started on), or -1 when
// there is nothing to take: too few entries to list, or a heading.
int pick_material(const pick_list& p, int start);

}  // namespace watt
