#include "watt/shapes.h"

#include <cmath>

#include "platform/cp437.h"
#include "tool/box.h"
#include "tool/getstrs.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/calc.h"
#include "watt/cell_field.h"
#include "watt/column.h"
#include "watt/dim_fields.h"
#include "watt/screen.h"
#include "watt/typed.h"
#include "watt/units.h"

namespace watt {

using namespace tool;

namespace {

// Hot keys in entry order. Esc has a place of its own in the area menus.
const int four_shape_keys[] = {'r', 'b', 'c', 'y', KEY_ESC, 0};
const int two_shape_keys[] = {'r', 'c', KEY_ESC, 0};
// 1 holds the separator's place so that positions match entries.
const int shape_table_keys[] = {'b', 'v', 'h', 1, 'p', 'u', 'd', 0};

constexpr int SEPARATOR = 3;
constexpr int TABLE_ENTRIES = 7;

enum shape { RECTANGLE, BLOCK, CIRCLE, CYLINDER, NO_SHAPE };

// A remembered choice read from a worksheet could be anything; the bar
// must start on an entry of the menu.
int menu_start(int last, int entries) { return last >= 0 && last < entries ? last : 0; }

// A calculated area or length replaces the row only when there is one.
void store_if_positive(double& row, double v) {
    if (v > 0 && std::isfinite(v)) row = v;
}

// A calculator's dimension window: its text takes the dimension unit's name.
struct dim_window {
    int x1, y1, x2, y2;
    const char* title;
    const char* text;
    int fx, fy;  // the first field
};

int run_dim_window(const dim_window& w, std::span<dim_field> d) {
    openwindow(w.x1, w.y1, w.x2, w.y2, w.title, "");
    putwindow(w.text, dimname[dimunit]);
    return edit_dims(w.fx, w.fy, d);
}

const dim_window area_windows[] = {
    {34, 16, 67, 20, " Rectangular area ", "Enter dimensions in @.\nLength:\nWidth:\n", 43, 18},
    {34, 17, 67, 22, "Rectangular block", "Enter dimensions in @.\nLength:\nWidth:\nHeight:\n", 43, 19},
    {34, 18, 66, 21, " Circular area ", "Enter {diameter} in @.\nDiameter:\n", 46, 20},
    {34, 19, 67, 23, " Cylindrical area ", "Enter dimensions in @.\nDiameter:\nLength:\n", 46, 21},
};

// By shape-table entry; the separator has none.
const dim_window charlen_windows[TABLE_ENTRIES] = {
    {14, 16, 51, 20, " Rectangular block ", "Enter dimensions in @.\nLongest horizontal side:\nHeight:\n", 40, 18},
    {14, 20, 55, 22, " Vertical cylinder ", "Enter height in @:", 44, 21},
    {14, 18, 57, 20, " Horizontal cylinder ", "Enter diameter in @:", 46, 19},
    {},
    {14, 20, 55, 22, " Vertical plate ", "Enter height in @:", 44, 21},
    {14, 20, 50, 24, "Horizontal plate", "Enter dimensions in @.\nArea:\nPerimeter:\n", 27, 22},
    {14, 20, 50, 24, "Horizontal plate", "Enter dimensions in @.\nArea:\nPerimeter:\n", 27, 22},
};

// The area menu of the column's type. The menu window stays open.
shape choose_shape(int c) {
    if (column[c].type == TYPE_CONDUCTION) {
        openwindow(31, 14, 51, 17, " Calculate area ", " Select one ");
        putwindow("{R}ectangle\n{C}ircle");
        int r = select(32, 15, menu_start(lastshape1, 2), 2, 2, 19, ret0, two_shape_keys, nullptr);
        if (r < 0 || r >= 2) return NO_SHAPE;
        lastshape1 = static_cast<int16_t>(r);
        return r == 0 ? RECTANGLE : CIRCLE;
    }
    openwindow(31, 14, 51, 19, " Calculate area ", " Select one ");
    putwindow("{R}ectangle\n{B}lock\n{C}ircle\nC{y}linder");
    int r = select(32, 15, menu_start(lastshape, 4), 4, 4, 19, ret0, four_shape_keys, nullptr);
    if (r < 0 || r >= 4) return NO_SHAPE;
    lastshape = static_cast<int16_t>(r);
    return static_cast<shape>(r);
}

// The dimensions of shape s into the column and its area into the row;
// the key that ended the dimension form.
int area_from_shape(int row, int c, shape s) {
    col& k = column[c];
    dim_field d[MAX_DIMS];
    size_t n = 0;
    auto offer = [&](float v) { d[n++] = offered_dim('d', v); };
    switch (s) {
    case RECTANGLE: offer(k.l); offer(k.w); break;
    case BLOCK: offer(k.l); offer(k.w); offer(k.h); break;
    case CIRCLE: offer(2 * k.radius); break;
    case CYLINDER: offer(2 * k.radius); offer(k.l); break;
    case NO_SHAPE: return KEY_ENTER;
    }
    std::span<dim_field> fields(d, n);
    int key = run_dim_window(area_windows[s], fields);
    closewindow();
    closewindow();

    float v[MAX_DIMS];
    if (!read_dims(fields, v)) return key;
    // Worked in double: no product of two float dimensions overflows.
    double area = 0;
    switch (s) {
    case RECTANGLE:
        k.l = v[0];
        k.w = v[1];
        area = static_cast<double>(k.l) * k.w;
        break;
    case BLOCK: {
        k.l = v[0];
        k.w = v[1];
        k.h = v[2];
        double l = k.l, w = k.w, h = k.h;
        area = (l * w + l * h + w * h) * 2;
        break;
    }
    case CIRCLE:
        k.radius = v[0] / 2;
        area = static_cast<double>(k.radius) * k.radius * PI;
        break;
    case CYLINDER: {
        k.radius = v[0] / 2;
        k.l = v[1];
        double r = k.radius;
        area = (k.l + r) * 2 * r * PI;
        break;
    }
    case NO_SHAPE: break;
    }
    store_if_positive(k.vars[row], area);
    return key;
}

}  // namespace

int showconfig(int i) { return i == SEPARATOR ? 1 : 0; }

int getsarea(int row, int c) {
    put_msg("Enter the surface area in square @, OR", dimname[dimunit]);
    lookup();
    return getarea(row, c);
}

int getarea(int row, int c) {
    value_field f;
    int key = edit_cell(row, c, f);
    if (f.untouched() && key != KEY_F1) return key;
    change = 1;
    if (key != KEY_F1) {
        float v;
        if (f.text[0] == '\0')
            column[c].vars[row] = BLANK;
        else if (typed_number('a', f.text, v))
            column[c].vars[row] = v;
        return key;
    }
    // F1: whatever was typed gives way to the calculator.
    clear_msg();
    shape s = choose_shape(c);
    // Esc leaves the menu up; the command loop takes it down.
    if (s == NO_SHAPE) return KEY_ENTER;
    return area_from_shape(row, c, s);
}

int getconfig(int row, int c) {
    put_msg("To enter a configuration factor:");
    lookup();
    int key = KbdGetC();
    if (key != KEY_F1) return key;

    clear_msg();
    openwindow(14, 5, 76, 20, " Configuration factor ", " Select one ");
    putwindow(
        " The configuration factor relates convection loss to \n"
        " the shape of the heat sink.  Choose a cylinder or\n"
        " block for simple shapes.  For best accuracy with irregular\n"
        " shapes, duplicate this column and calculate each surface\n"
        " (top, sides, etc.) as horizontal or vertical plates.\n"
        " Ignore convection for well-insulated surfaces.\n"
        " {Configuration                 Factor}\n"
        " Rectangular {b}lock              0.93\n"
        " {V}ertical cylinder              1.00\n"
        " {H}orizontal cylinder            0.90\n"
        " ═══════════════════════════════════\n"
        " Vertical {p}late                 1.00\n"
        " Horizontal plate, facing {u}p    1.29\n"
        " Horizontal plate, facing {d}own  0.65"_cp);
    // Esc is no hot key here: it keeps the entry the bar started on.
    int entry = select(16, 13, menu_start(lastconfig, TABLE_ENTRIES), TABLE_ENTRIES, TABLE_ENTRIES, 35, showconfig,
                       shape_table_keys, nullptr);
    change = 1;
    closewindow();
    lastconfig = static_cast<int16_t>(entry);
    if (entry >= 0 && entry < TABLE_ENTRIES) {
        int index = entry > 2 ? entry - 1 : entry;
        column[c].vars[row] = fcl[index];
        column[c].config = static_cast<int16_t>(index);
    }
    return KEY_ENTER;
}

int getcharlen(int row, int c) {
    put_msg("To enter characteristic length:");
    lookup();
    int key = KbdGetC();
    if (key != KEY_F1) return key;

    clear_msg();
    openwindow(14, 11, 67, 22, " Characteristic length ", "");
    putwindow(
        " The characteristic length depends on the shape and \n"
        " dimensions of the heat sink.\n"
        " Select a shape, then press ENTER:\n"
        " Rectangular {b}lock\n"
        " {V}ertical cylinder\n"
        " {H}orizontal cylinder\n"
        " ═══════════════════════════════\n"
        " Vertical {p}late\n"
        " Horizontal plate, facing {u}p\n"
        " Horizontal plate, facing {d}own"_cp);
    change = 1;
    int entry = select(16, 15, menu_start(lastconfig, TABLE_ENTRIES), TABLE_ENTRIES, TABLE_ENTRIES, 31, showconfig,
                       shape_table_keys, nullptr);
    lastconfig = static_cast<int16_t>(entry);

    col& k = column[c];
    dim_field d[2];
    size_t n = 0;
    auto add = [&](dim_field f) { d[n++] = f; };
    switch (entry) {
    case 0: add(offered_dim('d', k.l)); add(offered_dim('d', k.h)); break;
    case 1:
    case 4: add(offered_dim('d', k.h)); break;
    case 2: add(offered_dim('d', 2 * k.radius)); break;
    case 5:
    case 6: add(empty_dim('a')); add(empty_dim('d')); break;
    default:
        // The separator's placeholder key: there is no shape to measure.
        closewindow();
        return KEY_ENTER;
    }
    std::span<dim_field> fields(d, n);
    run_dim_window(charlen_windows[entry], fields);
    closewindow();
    closewindow();

    float v[2];
    if (!read_dims(fields, v)) return KEY_ENTER;
    double length = BLANK;
    switch (entry) {
    case 0: {
        k.l = v[0];
        k.h = v[1];
        double l = k.l, h = k.h;
        if (l + h > 0) length = l * h / (l + h);
        break;
    }
    case 1:
    case 4:
        k.h = v[0];
        length = k.h;
        break;
    case 2:
        k.radius = v[0] / 2;
        length = v[0];
        break;
    default:
        if (v[1] > 0) length = 4.0 * v[0] / v[1];
        break;
    }
    store_if_positive(k.vars[row], length);
    return KEY_ENTER;
}

}  // namespace watt
