#include "rtd/custom.h"

#include <cstring>
#include <limits>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/fltpt.h"
#include "tool/getstrs.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/scan.h"
#include "tool/error_window.h"
#include "tool/select.h"

namespace rtd {

using namespace tool;

namespace {

constexpr float R0_ZERO = 0.01f, R0_OVERFLOW = 1e10f;
constexpr float COEFF_ZERO = 1e-15f, COEFF_OVERFLOW = 1e10f;
constexpr int COEFF_LEN = 12;

// A field of up to 12 characters with its edit flag, and fltpt's len + 3.
using field = char[16];

// The whole key is read, so no scan code of an extended key is left over
// to be typed into the editor that comes back.
void error_window(int y2, const char* text) { error_box(28, 13, 53, y2, " Press Return ", text, GETKEY); }

// Edits the coefficient texts in a new window until they read as accepted
// values; false on Esc. A blank text reads as 0 when text_is_zero, else as
// a value no range holds; any other text that is not a number is refused.
template <int N, class Valid>
bool edit_coeffs(int x1, int y1, int y2, const char* labels, int row, double (&v)[N], bool text_is_zero,
                 Valid valid) {
    field text[N];
    char* fields[N];
    int lens[N];
    for (int i = 0; i < N; ++i) {
        fltpt(v[i], text[i], COEFF_LEN, COEFF_ZERO, COEFF_OVERFLOW);
        fields[i] = text[i];
        lens[i] = COEFF_LEN;
    }
    openwindow(x1, y1, 61, y2, " Coefficients ", "");
    putwindow(labels);
    for (;;) {
        if (getstrs(48, row, N, fields, lens) == KEY_ESC) return false;
        double x[N];
        int refused = -1;
        for (int i = 0; i < N && refused < 0; ++i) {
            if (is_blank(text[i])) {
                x[i] = text_is_zero ? 0.0 : std::numeric_limits<double>::quiet_NaN();
            } else if (std::optional<double> typed = read_number(text[i])) {
                x[i] = *typed;
            } else {
                refused = i;
            }
        }
        if (refused >= 0) {
            error_msg(not_a_number(text[refused]).c_str());
            continue;
        }
        if (valid(x)) {
            for (int i = 0; i < N; ++i) v[i] = x[i];
            return true;
        }
    }
}

}  // namespace

bool cvd_in_range(double a, double b, double c) {
    return within(a, 0.0038, 0.004) && within(b, -1e-06, -1e-07) && within(c, -1e-11, 0.1);
}

bool its_in_range(double a4, double b4, double a8, double b8) {
    return within(a4, -1.0, 1.0) && within(b4, -1.0, 1.0) && within(a8, -1.0, 1.0) && within(b8, -1.0, 1.0);
}

namespace {

// Makes the custom slot a platinum table with the current R0, this code
// and range, makes it current and binds its curve.
void make_custom_pt(const char* code, int16_t type, int16_t min, int16_t max) {
    table& c = table_list[cust];
    c.r0 = table_list[t].r0;
    std::strcpy(c.code, code);
    c.tcr = 0.0f;
    c.min = min;
    c.max = max;
    table_type = type;
    std::strcpy(element, code);
    curset.r = {min, max};
    t = cust;
    assign_equation(type, 0.0, &curset.coeff, &curset.rtd_temperature, &curset.rtd_resistance);
    set_min_max();
}

}  // namespace

void use_custom_cvd(double a, double b, double c) {
    custompt = {a, b, c};
    make_custom_pt("PX", TYPE_PT_CUSTOM, -328, 1562);
}

void use_custom_its(double a4, double b4, double a8, double b8) {
    customits = {a4, b4, a8, b8};
    make_custom_pt("PIX", TYPE_ITS_CUSTOM, -309, 932);
}

bool use_custom_r0(double x) {
    if (!within(x, R0_LOWEST, R0_HIGHEST)) return false;
    // The current table may be the custom slot itself. Its description is
    // not taken: the custom table has none, and the catalogue owns it.
    const table cur = table_list[t];
    table& c = table_list[cust];
    c.r0 = static_cast<float>(x);
    c.tcr = cur.tcr;
    c.min = cur.min;
    c.max = cur.max;
    std::memcpy(c.code, cur.code, sizeof c.code);
    // The last character becomes X; a one-letter code keeps its element
    // letter and gains the X.
    size_t n = strnlen(c.code, CODE_MAX);
    if (n < 2) ++n;
    c.code[n - 1] = 'X';
    c.code[n] = '\0';
    t = cust;
    return true;
}

int valid_cvd_coeff(double a, double b, double c) {
    if (cvd_in_range(a, b, c)) return 1;
    error_window(19,
                 "Values are out of range.\nAllowable values are:\nA:  3.8E-3  to  4.0E-3\n"
                 "B: -1E-6    to  -1E-7\nC: -1E-11   to   0.1");
    return 0;
}

int valid_its_coeff(double a4, double b4, double a8, double b8) {
    if (its_in_range(a4, b4, a8, b8)) return 1;
    error_window(17, "Values are out of range.\nCoefficients must be\nbetween -1 and 1.");
    return 0;
}

int enter_cvd_coeff() {
    putmsg("Press Return after entering C.  ESC cancels.");
    double v[3] = {custompt.a, custompt.b, custompt.c};
    if (!edit_coeffs(44, 8, 13, "A:\nB\nC:\n(Ex: '3.9e-3')", 9, v, true,
                     [](const double* x) { return valid_cvd_coeff(x[0], x[1], x[2]) == 1; }))
        return 0;
    use_custom_cvd(v[0], v[1], v[2]);
    return 1;
}

int enter_its_coeff() {
    putmsg("Press Return after entering.  ESC cancels.");
    double v[4] = {customits.a4, customits.b4, customits.a8, customits.b8};
    if (!edit_coeffs(43, 9, 15, "A4:\nB4\nA8:\nB8:\n(Ex: '1.5e-4')", 10, v, false,
                     [](const double* x) { return valid_its_coeff(x[0], x[1], x[2], x[3]) == 1; }))
        return 0;
    use_custom_its(v[0], v[1], v[2], v[3]);
    return 1;
}

int enter_pt_coeff() {
    openwindow(42, 6, 72, 9, " Platinum Coefficients ", "");
    putwindow("{C}allendar Van-Dusen equation\n{I}TS-90 equation\n");
    static const int keys[] = {'c', 'i', KEY_ESC, 0};
    int r = 0;
    switch (select(43, 7, 0, 2, 2, 29, tool::ret0, keys, nullptr)) {
    case 0:
        r = enter_cvd_coeff();
        closewindow();
        break;
    case 1:
        r = enter_its_coeff();
        closewindow();
        break;
    default: break;
    }
    return r;
}

int enter_r0() {
    field s;
    fltpt(table_list[t].r0, s, 8, R0_ZERO, R0_OVERFLOW);
    openwindow(42, 5, 80, 7, " Base resistance ", "");
    putwindow("Enter R0°C, 0.99 to 6000 Ω: "_cp);
    getstring(71, 6, 8, s);  // after Esc the old value is taken as typed
    const std::optional<double> typed = read_number(s);
    if (!typed) {
        error_msg(not_a_number(s).c_str());
        return 0;
    }
    return use_custom_r0(*typed) ? 1 : 0;
}

namespace {

// What the current table has in force, so that leaving the menu can give
// it back: Esc makes the former table current again, and the values shown
// must be that table's.
struct Binding {
    range r;
    const void* coeff;
    fnptr rtd_resistance, rtd_temperature;
    int16_t table_type, calc_table_type;
    char element[4];
};

Binding binding_in_force() {
    Binding b{curset.r, curset.coeff, curset.rtd_resistance, curset.rtd_temperature, table_type, calc_table_type, {}};
    std::memcpy(b.element, element, sizeof b.element);
    return b;
}

void bind_again(const Binding& b) {
    curset.r = b.r;
    curset.coeff = b.coeff;
    curset.rtd_resistance = b.rtd_resistance;
    curset.rtd_temperature = b.rtd_temperature;
    table_type = b.table_type;
    calc_table_type = b.calc_table_type;
    std::memcpy(element, b.element, sizeof element);
    set_min_max();
}

}  // namespace

void custom_table() {
    const int16_t former = t;
    const Binding former_binding = binding_in_force();
    openwindow(40, 2, 70, 6, " Custom Table ", "");
    putmsg("Change R0°C or enter platinum coefficients"_cp);
    bool change = false;
    static const int keys[] = {'p', 'r', 'c', KEY_ESC, 0};
    for (;;) {
        clear_window();
        field r0;
        fltpt(table_list[t].r0, r0, 8, R0_ZERO, R0_OVERFLOW);
        putwindow("{P}rint Screen\n{R}0°C:  @ Ω\n{C}ustom platinum coefficients\n"_cp, r0);
        switch (select(41, 3, 0, 3, 3, 29, tool::ret0, keys, nullptr)) {
        case 0:
            if (change) {
                putxy(blank_line, 1, 24);
                putxy("{R/T Table:}  Custom table", 1, 24);
                conio::gotoxy(13, 24);
                conio::textattr(MAIN);
                show_table(cust);
            }
            closewindow();
            return;
        case 1:
            if (enter_r0() == 1) change = true;
            closewindow();
            break;
        case 2:
            if (enter_pt_coeff() == 1) change = true;
            closewindow();
            break;
        default:
            // The custom slot keeps what the editors made. When it was the
            // former table, it is the table made and its curve stays bound.
            t = former;
            if (former != cust) bind_again(former_binding);
            closewindow();
            return;
        }
    }
}

}  // namespace rtd
