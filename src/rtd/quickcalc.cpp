#include "rtd/quickcalc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"
#include "rtd/catalogue.h"
#include "rtd/screen.h"
#include "rtd/table_rules.h"
#include "rtd/tolerance.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/fixed.h"
#include "tool/fltpt.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/scan.h"
#include "tool/temperature.h"

namespace rtd {

using namespace tool;

namespace {

constexpr int FIELD_X = 49;
constexpr int FIELD_LEN = 10;
// The lines edited, by choice: resistance, temperature, leads.
constexpr int FIELD_ROWS[] = {3, 4, 5};
constexpr int RES_ROW = FIELD_ROWS[0], LEAD_ROW = FIELD_ROWS[2];
constexpr int SLOPE_ROW = 6;
// Platinum tables: a line for each tolerance class, and one to say which
// bands hold for wire-wound elements only.
constexpr int CLASS_ROW = 7;
constexpr int NOTE_ROW = CLASS_ROW + TOLERANCE_CLASSES;
constexpr int TEXT_X = 31, TEXT_WIDTH = 29;

// Room for a field of FIELD_LEN with its edit flag, and for fltpt's 8 + 3.
using text = char[16];

void show_fields(const text rstring, const text tstring, const text lstring) {
    putattr(BOX, FIELD_X - 1, RES_ROW - 1, FIELD_X + FIELD_LEN - 1, LEAD_ROW - 1);  // 0-based
    conio::textattr(BOX);
    // Written plainly: a brace typed into a field is text, not mark-up.
    const char* const fields[] = {rstring, tstring, lstring};
    for (int i = 0; i < 3; ++i) {
        conio::gotoxy(FIELD_X, FIELD_ROWS[i]);
        conio::cprintf("%-*.*s", FIELD_LEN + 1, FIELD_LEN, fields[i]);
    }
}

void show_line(int row, const char* s) {
    conio::gotoxy(TEXT_X, row);
    conio::cprintf("%-*.*s", TEXT_WIDTH, TEXT_WIDTH, s);
}

// What a degree is worth at tc (°C): dR/dt per degree of the unit shown,
// and on a platinum table each class's band there in degrees and ohms.
void show_sensitivity(double tc, bool platinum) {
    const bool fahrenheit = curset.unit == 'F';
    const double degree = fahrenheit ? 5.0 / 9.0 : 1.0;  // °C in a degree shown
    const double slope = curve_slope(current_curve(), tc);
    conio::textattr(BOX);
    text s = "";
    if (slope > 0) fltpt(slope * degree, s, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
    conio::gotoxy(FIELD_X, SLOPE_ROW);
    conio::cprintf("%-*s", FIELD_LEN + 1, s);
    if (!platinum) return;
    bool wire_only = false;
    for (int i = 0; i < TOLERANCE_CLASSES; ++i) {
        const tolerance_class& k = tolerance_classes[i];
        char line[64];
        if (slope > 0 && class_defined_at(k, element_build::wire_wound, tc)) {
            const double band = class_band_c(k, tc);
            char deg[32], ohm[32];
            deg[0] = ohm[0] = "±"_cp[0];
            format_fixed(deg + 1, sizeof deg - 1, band / degree, 3);
            format_fixed(ohm + 1, sizeof ohm - 1, band * slope, 3);
            const bool film = class_defined_at(k, element_build::film, tc);
            wire_only |= !film;
            std::snprintf(line, sizeof line, "%-2s %7s °%c %8s Ω %s"_cp, k.name, deg, curset.unit, ohm,
                          film ? "" : "*");
        } else {
            std::snprintf(line, sizeof line, "%-2s  class not defined here", k.name);
        }
        show_line(CLASS_ROW + i, line);
    }
    show_line(NOTE_ROW, wire_only ? "* wire-wound elements only" : "");
}

}  // namespace

void calc_error() { error_msg(" Value is out of table range"); }

void calculate() {
    // Nothing to convert before a table and its curve are chosen.
    if (t < 0 || t >= TABLE_SLOTS || !curset.rtd_resistance || !curset.rtd_temperature) return;
    const bool fahrenheit = curset.unit == 'F';
    const bool platinum = platinum_table();
    auto celsius = [&](double shown) { return fahrenheit ? fahrenheit_to_celsius(shown) : shown; };

    openwindow(30, 2, 60, platinum ? NOTE_ROW + 1 : SLOPE_ROW + 1, " Calculate ", "");
    putmsg("Enter known value; other is calculated.");
    const char unit[2] = {fahrenheit ? 'F' : 'C', '\0'};
    putwindow("Resistance (Ω):\nTemperature (°@):\nLeads (Ω):\ndR/dt (Ω/°@):"_cp, unit, unit);

    text rstring, tstring, lstring, instring;
    std::strcpy(tstring, fahrenheit ? "32" : "0");
    std::strcpy(lstring, "0");
    const table& tb = table_list[t];
    double r_ice = curset.rtd_resistance(0.0, tb.tcr, curset.coeff, tb.r0);
    if (std::isfinite(r_ice))
        std::snprintf(rstring, sizeof rstring, "%.8g", r_ice);
    else
        std::strcpy(rstring, "0");
    // The resistance line is what the instrument measures through the
    // leads; the temperature is the element's, whose resistance is that
    // less what the leads add.
    double measured = std::isfinite(r_ice) ? r_ice : 0.0;
    double lead = 0.0;
    double shown_c = 0.0;  // the temperature shown, in °C

    int choice = 0;
    for (;;) {
        show_fields(rstring, tstring, lstring);
        show_sensitivity(shown_c, platinum);
        std::strcpy(instring, choice == 0 ? rstring : choice == 1 ? tstring : lstring);
        int key = getstring(FIELD_X, FIELD_ROWS[choice], FIELD_LEN, instring);
        if (key == KEY_ESC) {
            closewindow();
            return;
        }
        const std::optional<double> typed = read_number(instring);
        if (!typed) {
            error_msg(not_a_number(instring).c_str());
            continue;
        }
        const double value = *typed;
        double result = 0.0;
        if (choice == 0) {
            if (!quick_temperature(sensor_resistance(value, lead), &result)) {
                calc_error();
                continue;
            }
            measured = value;
            std::strcpy(rstring, instring);
            fltpt(result, tstring, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
            shown_c = celsius(result);
            if (key == KEY_DOWN) choice = 1;
        } else if (choice == 1) {
            if (!quick_resistance(value, &result)) {
                calc_error();
                continue;
            }
            measured = result + lead;
            std::strcpy(tstring, instring);
            fltpt(measured, rstring, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
            shown_c = celsius(value);
            if (key == KEY_UP) choice = 0;
            if (key == KEY_DOWN) choice = 2;
        } else {
            // Other leads: the same measured resistance is another
            // temperature.
            if (!quick_temperature(sensor_resistance(measured, value), &result)) {
                calc_error();
                continue;
            }
            lead = value;
            std::strcpy(lstring, instring);
            fltpt(result, tstring, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
            shown_c = celsius(result);
            if (key == KEY_UP) choice = 1;
        }
    }
}

}  // namespace rtd
