// The command loop of the table program and its way out.
#pragma once

namespace rtd {

[[noreturn]] void router();
[[noreturn]] void quit();
void print_screen(float* first, float* last, int known);

// The commands behind the menu letters, set by the program as they exist;
// a command left empty does nothing.
struct commands {
    void (*print_table)();
    void (*calculate)();
    void (*custom_table)();
    void (*file_menu)();
};
extern commands menu_commands;

}  // namespace rtd
