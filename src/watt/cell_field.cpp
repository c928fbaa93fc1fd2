#include "watt/cell_field.h"

#include "tool/getstrs.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/screen.h"
#include "watt/typed.h"

namespace watt {

int edit_cell(int row, int col, value_field& f) {
    return tool::getstring(column_x(col - firstcol), row + 4, value_field::LEN, f.text);
}

int typed_cell(int row, int col, char code, const std::function<void(float, const char*)>& store, bool f1_looks_up) {
    value_field f;
    int key = edit_cell(row, col, f);
    if ((f1_looks_up && key == tool::KEY_F1) || f.untouched()) return key;
    change = 1;
    float v;
    if (typed_number(code, f.text, v)) store(v, f.text);
    return key;
}

}  // namespace watt
