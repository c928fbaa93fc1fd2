// The print menu and the four settings it edits: unit, increment, range and
// direction of the table.
#pragma once
#include <cstdint>

#include "rtd/catalogue.h"

namespace rtd {

void print_table();
int show_print(int i);

char get_units(char unit);
float get_incr();
int16_t get_type(int16_t type);
void get_range(range* r, char unit);

// The printer and disk dialogs behind the menu's second and third items
// (replaceable by tests); an empty one only redraws the menu.
struct print_commands {
    void (*printer_menu)();
    void (*print_to_disk_menu)();
};
extern print_commands print_dialogs;

// Back to the start: the increment picker opens on 1.0 again, the real
// printer and disk dialogs behind the menu.
void reset_print_menu();

}  // namespace rtd
