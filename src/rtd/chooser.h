// Choosing the current table from the catalogue.
#pragma once

namespace rtd {

void select_table();
// What choosing the catalogue table in slot does: it becomes current, and
// a table other than the one bound gets its own range and curve.
void make_current(int slot);
int show_table(int i);
int table_info(int i);

// Writes the status line for the current table.
void show_status();

// Back to the start: the next choice is the first.
void reset_chooser();
// A table came from elsewhere (a table file): the next choice is not the
// first, so Esc in it keeps that table.
void table_chosen();

}  // namespace rtd
