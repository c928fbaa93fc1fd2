#include "watt/entry.h"

#include "platform/console.h"
#include "tool/box.h"
#include "tool/getstrs.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/calc.h"
#include "watt/cell_field.h"
#include "watt/column.h"
#include "watt/mass.h"
#include "watt/screen.h"
#include "watt/properties.h"
#include "watt/shapes.h"
#include "watt/totals.h"
#include "watt/typed.h"
#include "watt/units.h"
#include "watt/worksheet_mark.h"

namespace watt {

using namespace tool;

namespace {

// A row its type does not use: one key, nothing stored.
int not_used(int, int) { return KbdGetC(); }

bool is_warmup(int col) { return column[col].type == TYPE_WARMUP; }

// The error window of a temperature out of range; returns the key that closed it.
int temperature_refused(int x2, const char* text) { return error_box(35, 12, x2, 16, "", text, KbdGetC); }

// Area rows of radiation and conduction, with their own prompts.
int area_entry(int row, int col, const char* prompt) {
    put_msg(prompt, dimname[dimunit]);
    lookup();
    return getarea(row, col);
}

}  // namespace

void check_zero(int row, int col) {
    if (column[col].vars[row] < 0.00001) column[col].vars[row] = BLANK;
}

int check_temps(int row, int col) {
    if (!is_warmup(col)) return 1;
    double t = column[col].vars[row];
    bool other = false;
    for (int k = 0; k < ncol && !other; ++k)
        if (k != col && column[k].type == TYPE_WARMUP && column[k].vars[row] != t) other = true;
    if (!other) return 1;

    openwindow(20, 8, 61, 14, " Caution ", " Choose then press RETURN ");
    putwindow(
        "All warmup columns must have the same\nvalues for ambient, initial, and final\ntemperature.  Do you "
        "want to:\n{C}opy this temperature to other columns\nC{a}ncel the change");
    static const int keys[] = {'c', 'a', 0};
    if (select(21, 12, 0, 2, 2, 40, ret0, keys, nullptr) == 1) return 0;

    for (int k = 0; k < ncol; ++k) {
        if (column[k].type != TYPE_WARMUP) continue;
        bool replaced = column[k].vars[row] != t;
        column[k].vars[row] = t;
        // Drawn after its calculation: the command loop redraws only the
        // cursor's column, so this is the only drawing of the new heat.
        if (replaced && calcwarmup(k)) display_totals();
        print_col(k);
    }
    // Those calculations clear the pending change; this column's own entry
    // still has to be counted and calculated by its handler.
    change = 1;
    return 1;
}

int gettemp(int row, int col) {
    value_field f;
    int key = edit_cell(row, col, f);
    if (f.untouched()) return key;
    change = 1;
    float t;
    if (!typed_number('t', f.text, t)) return key;
    if (t < -460) return temperature_refused(55, "Temperature too low\n  Please reenter.\n   {Press a key.}");
    if (t > 2000) return temperature_refused(56, "Temperature too high\n  Please reenter.\n   {Press a key.}");
    if (f.text[0] == '\0') {
        column[col].vars[row] = BLANK;
        return key;
    }
    double old = column[col].vars[row];
    column[col].vars[row] = t;
    if (check_temps(row, col) == 0) column[col].vars[row] = old;
    return key;
}

int getamb(int row, int col) {
    put_msg("Enter the ambient (surrounding) temperature in @.", tempname[tempunit]);
    return gettemp(row, col);
}

int getinit(int row, int col) {
    put_msg("Enter the initial (starting) temperature in @.", tempname[tempunit]);
    return gettemp(row, col);
}

int gettf(int row, int col) {
    put_msg("Enter the final (desired) temperature in @.", tempname[tempunit]);
    return gettemp(row, col);
}

int getheat(int row, int c, const char* description) {
    col& k = column[c];
    put_msg("Enter @ or '=' for automatic calculation (Calc now @)", description, k.autocalc == 1 ? "ON" : "OFF");
    value_field f;
    convert_back('x', static_cast<float>(k.vars[ROW_HEAT]), f.text);
    int key = edit_cell(row, c, f);
    if (f.untouched()) return key;
    if (f.text[0] == '=') {
        k.autocalc = 1;
        change = 1;
        return key;
    }
    float v;
    if (!typed_number('x', f.text, v)) return key;
    k.autocalc = 0;
    k.vars[ROW_HEAT] = v;
    update_totals();
    return key;
}

int getlabel(int row, int col) {
    put_msg("Enter an optional comment to describe the data in this column.");
    put_cursor(row, col);
    return getstring(column_x(col - firstcol), 4, value_field::LEN, column[col].desc);
}

int get_time(int row, int col) {
    put_msg("Enter the desired @ time in @.", is_warmup(col) ? "warmup" : "process cycle", timename[timeunit]);
    return typed_cell(row, col, 'i', [col](float v, const char*) { column[col].vars[ROW_TIME] = v; });
}

namespace {

// Air velocity and flow length: empty clears, a negative value is dropped.
void store_air(int col, int row, float v, const char* text) {
    if (text[0] == '\0')
        column[col].vars[row] = BLANK;
    else if (v >= 0)
        column[col].vars[row] = v;
}

}  // namespace

int getairvel(int row, int col) {
    put_msg("If heat sink is exposed to moving air, enter velocity in @.", velname[velunit]);
    return typed_cell(row, col, 'v', [col](float v, const char* t) { store_air(col, ROW_AIRVEL, v, t); });
}

int getairlen(int row, int col) {
    put_msg("Enter length of heat sink, in @, parallel to moving air flow.", dimname[dimunit]);
    return typed_cell(row, col, 'd', [col](float v, const char* t) { store_air(col, ROW_AIRLEN, v, t); });
}

int getpathlen(int row, int col) {
    put_msg("Enter length of the conductive path or thickness of the insulation in @.", dimname[dimunit]);
    return typed_cell(row, col, 'c', [col](float v, const char*) { column[col].vars[ROW_PATHLEN] = v; });
}

namespace {

int getcarea(int row, int col) {
    return area_entry(row, col, "Enter the cross-sectional area of the conductive path in square @, OR");
}

int getrarea(int row, int col) { return area_entry(row, col, "Enter the surface area of the heat sink in square @, OR"); }

// What each row of a column type runs; rows left out are not used by it.
struct RowEntry {
    entry_fn fn = nullptr;
    bool zero_check = false;
};

struct TypeEntries {
    const char* heat;  // what the heat row asks for
    RowEntry rows[NROWS];

    TypeEntries& on(int row, entry_fn fn, bool zero_check = false) {
        rows[row] = {fn, zero_check};
        return *this;
    }
};

constexpr bool ZERO_CHECK = true;

const TypeEntries CONVECTION = TypeEntries{"convection loss", {}}
                                   .on(ROW_LABEL, getlabel)
                                   .on(ROW_AMB, getamb)
                                   .on(ROW_TF, gettf)
                                   .on(ROW_SAREA, getsarea, ZERO_CHECK)
                                   .on(ROW_CONFIG, getconfig)
                                   .on(ROW_CHARLEN, getcharlen)
                                   .on(ROW_AIRVEL, getairvel, ZERO_CHECK)
                                   .on(ROW_AIRLEN, getairlen, ZERO_CHECK);

const TypeEntries CONDUCTION = TypeEntries{"conduction loss", {}}
                                   .on(ROW_LABEL, getlabel)
                                   .on(ROW_AMB, getamb)
                                   .on(ROW_TF, gettf)
                                   .on(ROW_PATHLEN, getpathlen, ZERO_CHECK)
                                   .on(ROW_CONDUCTIVITY, get_conductivity, ZERO_CHECK)
                                   .on(ROW_CAREA, getcarea, ZERO_CHECK);

const TypeEntries RADIATION = TypeEntries{"radiant heat loss", {}}
                                  .on(ROW_LABEL, getlabel)
                                  .on(ROW_AMB, getamb)
                                  .on(ROW_TF, gettf)
                                  .on(ROW_SAREA, getrarea, ZERO_CHECK)
                                  .on(ROW_EMISSIVITY, get_emissivity, ZERO_CHECK);

const TypeEntries PROCESS = TypeEntries{"processing heat", {}}
                                .on(ROW_LABEL, getlabel)
                                .on(ROW_INIT, getinit)
                                .on(ROW_TF, gettf)
                                .on(ROW_MASS, getmass, ZERO_CHECK)
                                .on(ROW_SPHEAT, getspheat, ZERO_CHECK)
                                .on(ROW_LATHT, get_latht, ZERO_CHECK)
                                .on(ROW_TIME, get_time, ZERO_CHECK);

const TypeEntries WARMUP = TypeEntries{"warmup power", {}}
                               .on(ROW_LABEL, getlabel)
                               .on(ROW_AMB, getamb)
                               .on(ROW_INIT, getinit)
                               .on(ROW_TF, gettf)
                               .on(ROW_MASS, getmass, ZERO_CHECK)
                               .on(ROW_SPHEAT, getspheat, ZERO_CHECK)
                               .on(ROW_TIME, get_time, ZERO_CHECK);

// The column handler: the row's routine (and its zero check); then a pending
// change recalculates the column. The worksheet counts as altered when
// anything a save stores differs: a calculator left with Esc sets change
// but alters nothing, and a typed heat or a description alters without it.
int handle(const TypeEntries& t, int row, int c) {
    const worksheet_mark before;
    int key;
    if (row == ROW_HEAT) {
        key = getheat(row, c, t.heat);
    } else if (row >= 0 && row < NROWS && t.rows[row].fn) {
        key = t.rows[row].fn(row, c);
        if (t.rows[row].zero_check) check_zero(row, c);
    } else {
        key = not_used(row, c);
    }
    if (change == 1 && calc_column(c)) display_totals();
    if (before.altered()) anychange = 1;
    return key;
}

}  // namespace

int get_conv(int row, int c) { return handle(CONVECTION, row, c); }
int get_conduc(int row, int c) { return handle(CONDUCTION, row, c); }
int get_rad(int row, int c) { return handle(RADIATION, row, c); }
int get_process(int row, int c) { return handle(PROCESS, row, c); }
int get_warmup(int row, int c) { return handle(WARMUP, row, c); }

entry_fn entry_handler(int type) {
    switch (type) {
    case TYPE_CONVECTION: return get_conv;
    case TYPE_CONDUCTION: return get_conduc;
    case TYPE_RADIATION: return get_rad;
    case TYPE_PROCESS: return get_process;
    case TYPE_WARMUP: return get_warmup;
    default: return not_used;
    }
}

}  // namespace watt
