// Choosing the current table from the catalogue.
#pragma once

namespace rtd {

void select_table();
int show_table(int i);
int table_info(int i);

// Writes the status line for the current table.
void show_status();

// Back to the start: the next choice is the first.
void reset_chooser();

}  // namespace rtd
