// The 10-character field typed over a worksheet cell.
#pragma once
#include <functional>

namespace watt {

// The text, its terminator, getstring's edit flag, and room for the widest
// text convert_back writes into it.
struct value_field {
    static constexpr int LEN = 10;
    char text[16] = {};
    bool untouched() const { return text[LEN + 1] == 1; }
};

// Edits the field over the cell of row in column col; returns the key that
// ended the edit.
int edit_cell(int row, int col, value_field& f);

// Edits an empty field over the cell. When the user changed it, change is set
// and the typed number, converted by unit code, goes to store with the text
// (a number refused as not finite goes nowhere). With f1_looks_up, F1 drops
// the typed text instead: the caller opens its look-up. Returns the key that
// ended the edit.
int typed_cell(int row, int col, char code, const std::function<void(float, const char*)>& store,
               bool f1_looks_up = false);

}  // namespace watt
