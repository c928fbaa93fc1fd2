#include "watt/lookup_row.h"

#include "tool/box.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "watt/column.h"
#include "watt/screen.h"
#include "watt/typed.h"

namespace watt {

bool typed_or_f1(int row, int col, char code, int store, int& key) {
    key = typed_cell(row, col, code, [col, store](float v, const char*) { column[col].vars[store] = v; }, true);
    return key == tool::KEY_F1;
}

int pick_material(const pick_list& p, int start) {
    constexpr int LINES = 12;
    tool::openwindow(30, p.y1, 70, 20, p.title, "");
    tool::putwindow(p.header);
    // A start read from a worksheet may lie outside a shorter table; a table
    // shorter than the window is listed in fewer lines.
    if (start > p.count - 1) start = p.count - 1;
    if (start < 0) start = 0;
    int lines = p.count < LINES ? p.count : LINES;
    int r = tool::select(31, 8, start, p.count, lines, 39, p.show, nullptr, nullptr);
    tool::closewindow();
    if (r < 0 || r >= p.count || is_heading(p.table[r])) return -1;
    return r;
}

}  // namespace watt
