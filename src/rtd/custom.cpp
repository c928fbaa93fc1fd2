#include "rtd/custom.h"

#include <limits>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/fit.h"
#include "rtd/fit_form.h"
#include "rtd/screen.h"
#include "rtd/table_rules.h"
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

int enter_callendar_coeff() {
    putmsg("Press Return after entering beta.  ESC cancels.");
    // With no A yet there is no α to show: the fields start at 0.
    const callendar cal = custompt.a == 0.0 ? callendar{0.0, 0.0, 0.0} : callendar_from_cvd(custompt);
    double v[3] = {cal.alpha, cal.delta, cal.beta};
    if (!edit_coeffs(44, 8, 13, "α:\nδ:\nß:\n(Ex: '3.85e-3')"_cp, 9, v, true, [](const double* x) {
            const coeff k = cvd_from_callendar({x[0], x[1], x[2]});
            return valid_cvd_coeff(k.a, k.b, k.c) == 1;
        }))
        return 0;
    const coeff k = cvd_from_callendar({v[0], v[1], v[2]});
    use_custom_cvd(k.a, k.b, k.c);
    return 1;
}

int enter_pt_coeff() {
    openwindow(42, 6, 72, 10, " Platinum Coefficients ", "");
    putwindow("{C}allendar Van-Dusen equation\n{I}TS-90 equation\nCVD from {a}lpha, delta, beta\n");
    static const int keys[] = {'c', 'i', 'a', KEY_ESC, 0};
    int r = 0;
    switch (select(43, 7, 0, 3, 3, 29, tool::ret0, keys, nullptr)) {
    case 0:
        r = enter_cvd_coeff();
        closewindow();
        break;
    case 1:
        r = enter_its_coeff();
        closewindow();
        break;
    case 2:
        r = enter_callendar_coeff();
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

void custom_table() {
    // What is in force, so that Esc can give it back: the former table
    // current again, and the values shown that table's.
    const current_table former = in_force;
    openwindow(40, 2, 70, 7, " Custom Table ", "");
    const char* const message = "Change R0°C or enter platinum coefficients"_cp;
    putmsg(message);
    bool change = false;
    static const int keys[] = {'p', 'r', 'c', 'f', KEY_ESC, 0};
    for (;;) {
        clear_window();
        field r0;
        fltpt(table_list[t].r0, r0, 8, R0_ZERO, R0_OVERFLOW);
        putwindow("{P}rint Screen\n{R}0°C:  @ Ω\n{C}ustom platinum coefficients\n{F}it from calibration points\n"_cp,
                  r0);
        switch (select(41, 3, 0, 4, 4, 29, tool::ret0, keys, nullptr)) {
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
        case 3:
            if (fit_from_points() == 1) change = true;
            putmsg(message);
            break;
        default:
            // The custom slot keeps what the editors made. When it was the
            // former table, it is the table made and its curve stays bound.
            t = former.t;
            if (former.t != cust) {
                const coeff pt = custompt;
                const custitscoeff its = customits;
                in_force = former;
                custompt = pt;
                customits = its;
                set_min_max();
            }
            closewindow();
            return;
        }
    }
}

}  // namespace rtd
