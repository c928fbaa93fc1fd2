// The worksheet screen: layout, cells, columns, cursor and message lines.
#pragma once
#include <initializer_list>

#include "tool/error_window.h"

namespace watt {

void open_screen();
const char* left_head(int row);
const char* cell(int row, int c);
void print_col(int c);
// One row of a column, as print_col draws it.
void print_cell(int c, int row);
void put_cursor(int row, int c);
void remove_cursor(int row, int c);
void clear_msg();
void lookup();
using tool::error_msg;
void show_filename();

void put_msg_args(const char* format, std::initializer_list<const char*> args);
// put_msg with no arguments, for the toolkit's message callbacks.
void put_msg_text(const char* text);
template <class... Args>
void put_msg(const char* format, Args... args) {
    put_msg_args(format, {static_cast<const char*>(args)...});
}

// First screen column of visible column i (0..4).
constexpr int column_x(int i) { return 12 * i + 22; }

}  // namespace watt
