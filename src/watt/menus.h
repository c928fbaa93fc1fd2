// The F4 column menu and the F6 units menu.
#pragma once

namespace watt {

int choose_units();

int column_menu(int c);
int column_extra(int line);

}  // namespace watt
