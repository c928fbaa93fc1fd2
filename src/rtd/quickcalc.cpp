#include "rtd/quickcalc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"
#include "rtd/catalogue.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/color.h"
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
constexpr int RES_ROW = 3;   // choice 0
constexpr int TEMP_ROW = 4;  // choice 1

// Room for a field of FIELD_LEN with its edit flag, and for fltpt's 8 + 3.
using text = char[16];

void show_fields(const text rstring, const text tstring) {
    putattr(BOX, FIELD_X - 1, RES_ROW - 1, FIELD_X + FIELD_LEN - 1, TEMP_ROW - 1);  // 0-based
    conio::textattr(BOX);
    // Written plainly: a brace typed into a field is text, not mark-up.
    conio::gotoxy(FIELD_X, RES_ROW);
    conio::cprintf("%-*.*s", FIELD_LEN + 1, FIELD_LEN, rstring);
    conio::gotoxy(FIELD_X, TEMP_ROW);
    conio::cprintf("%-*.*s", FIELD_LEN + 1, FIELD_LEN, tstring);
}

}  // namespace

void calc_error() { error_msg(" Value is out of table range"); }

namespace {

// The current table's own range in the unit shown, as quick calc checks it.
void table_range(double* min, double* max) {
    const table& tb = table_list[t];
    *min = tconvert(tb.min, curset.unit);
    *max = tconvert(tb.max, curset.unit);
}

}  // namespace

bool quick_temperature(double ohms, double* temp) {
    const table& tb = table_list[t];
    double v = std::isfinite(ohms) ? curset.rtd_temperature(ohms, tb.tcr, curset.coeff, tb.r0) : NO_VALUE;
    if (curset.unit == 'F') v = celsius_to_fahrenheit(v);
    double min, max;
    table_range(&min, &max);
    if (!within(v, min, max)) return false;
    *temp = v;
    return true;
}

bool quick_resistance(double temp, double* ohms) {
    double min, max;
    table_range(&min, &max);
    if (!within(temp, min, max)) return false;
    const table& tb = table_list[t];
    double r = curset.rtd_resistance(curset.unit == 'F' ? fahrenheit_to_celsius(temp) : temp, tb.tcr, curset.coeff,
                                     tb.r0);
    // An error value of the equations is shown as it comes; a non-finite
    // result is not a value at all.
    if (!std::isfinite(r)) return false;
    *ohms = r;
    return true;
}

void calculate() {
    // Nothing to convert before a table and its curve are chosen.
    if (t < 0 || t >= TABLE_SLOTS || !curset.rtd_resistance || !curset.rtd_temperature) return;
    const bool fahrenheit = curset.unit == 'F';

    openwindow(30, 2, 60, 5, " Calculate ", "");
    putmsg("Enter known value; other is calculated.");
    const char unit[2] = {fahrenheit ? 'F' : 'C', '\0'};
    putwindow("Resistance (Ω):\nTemperature (°@):"_cp, unit);

    text rstring, tstring, instring;
    std::strcpy(tstring, fahrenheit ? "32" : "0");
    const table& tb = table_list[t];
    double r_ice = curset.rtd_resistance(0.0, tb.tcr, curset.coeff, tb.r0);
    if (std::isfinite(r_ice))
        std::snprintf(rstring, sizeof rstring, "%.8g", r_ice);
    else
        std::strcpy(rstring, "0");

    int choice = 0;
    for (;;) {
        show_fields(rstring, tstring);
        std::strcpy(instring, choice == 0 ? rstring : tstring);
        int key = getstring(FIELD_X, choice == 0 ? RES_ROW : TEMP_ROW, FIELD_LEN, instring);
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
            if (!quick_temperature(value, &result)) {
                calc_error();
                continue;
            }
            std::strcpy(rstring, instring);
            fltpt(result, tstring, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
            if (key == KEY_DOWN) choice = 1;
        } else {
            if (!quick_resistance(value, &result)) {
                calc_error();
                continue;
            }
            std::strcpy(tstring, instring);
            fltpt(result, rstring, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
            if (key == KEY_UP) choice = 0;
        }
    }
}

}  // namespace rtd
