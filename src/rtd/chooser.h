// Choosing the current table from the catalogue.
#pragma once

namespace rtd {

// The chooser; what choosing does is make_current's.
void select_table();
int show_table(int i);
int table_info(int i);

// Writes the status line for the current table.
void show_status();

}  // namespace rtd
