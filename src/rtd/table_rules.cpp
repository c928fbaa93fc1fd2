#include "rtd/table_rules.h"

#include <cmath>
#include <cstring>

#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/fit.h"
#include "tool/scan.h"
#include "tool/temperature.h"

namespace rtd {

using tool::within;

void make_current(int slot) {
    in_force.first = 0;
    t = static_cast<int16_t>(slot);
    const table& tb = table_list[t];
    if (std::strcmp(tb.code, element) != 0) {
        std::memcpy(element, tb.code, sizeof element);
        curset.r.from = tb.min;
        curset.r.to = tb.max;
        table_type = table_type_of(tb.code, table_type);
        assign_equation(table_type, tb.tcr, &curset.coeff, &curset.rtd_temperature, &curset.rtd_resistance);
    }
    set_min_max();
}

bool cvd_in_range(double a, double b, double c) {
    return within(a, 0.0038, 0.004) && within(b, -1e-06, -1e-07) && within(c, -1e-11, 0.1);
}

bool its_in_range(double a4, double b4, double a8, double b8) {
    return within(a4, -1.0, 1.0) && within(b4, -1.0, 1.0) && within(a8, -1.0, 1.0) && within(b8, -1.0, 1.0);
}

namespace {

// Makes the custom slot a platinum table with this R0, code and range,
// makes it current and binds its curve.
void make_custom_pt(float r0, const char* code, int16_t type, range r) {
    const int16_t min = r.from, max = r.to;
    table& c = table_list[cust];
    c.r0 = r0;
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
    make_custom_pt(table_list[t].r0, "PX", TYPE_PT_CUSTOM, CUSTOM_CVD_RANGE);
}

void use_custom_its(double a4, double b4, double a8, double b8) {
    customits = {a4, b4, a8, b8};
    make_custom_pt(table_list[t].r0, "PIX", TYPE_ITS_CUSTOM, CUSTOM_ITS_RANGE);
}

range custom_its_range(const custitscoeff& k) { return k.subrange == 7 ? CUSTOM_ITS7_RANGE : CUSTOM_ITS_RANGE; }

bool its_set_in_range(const custitscoeff& k) {
    return its_in_range(k.a4, k.b4, k.a8, k.b8) && within(k.c, -1.0, 1.0) &&
           (k.subrange == 7 || (k.subrange == 8 && k.c == 0.0));
}

std::string use_fit(const fit_result& f) {
    if (f.model == fit_model::cvd) {
        const cvd_fit& c = f.cvd;
        if (!cvd_in_range(c.k.a, c.k.b, c.k.c))
            return "the fitted coefficients are outside what a custom table takes: A 3.8E-3 to 4.0E-3, "
                   "B -1E-6 to -1E-7, C -1E-11 to 0.1";
        if (!within(c.r0, R0_LOWEST, R0_HIGHEST)) return "the fitted R0 is outside 0.99 to 6000 ohms";
        custompt = c.k;
        make_custom_pt(static_cast<float>(c.r0), "PX", TYPE_PT_CUSTOM, CUSTOM_CVD_RANGE);
        return "";
    }
    const its_fit& g = f.its;
    if (!within(g.r_tpw, R0_LOWEST, R0_HIGHEST)) return "the R(0.01 °C) is outside 0.99 to 6000 ohms";
    const float r0 = static_cast<float>(g.r_tpw);
    custitscoeff k = deviation_set(g);
    // A second subrange fitted for the same sensor completes the set.
    if (table_type == TYPE_ITS_CUSTOM && t == cust && table_list[cust].r0 == r0) {
        if (subrange_of(g.model)->number == 4) {
            k.a8 = customits.a8;
            k.b8 = customits.b8;
            k.c = customits.c;
            k.subrange = customits.subrange;
        } else {
            k.a4 = customits.a4;
            k.b4 = customits.b4;
        }
    }
    if (!its_set_in_range(k)) return "the fitted coefficients are outside what a custom table takes: -1 to 1";
    customits = k;
    make_custom_pt(r0, "PIX", TYPE_ITS_CUSTOM, custom_its_range(k));
    return "";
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

double range_fahrenheit(long v, char unit) {
    if (unit == 'F') return static_cast<double>(v);
    return round_half_away(tool::celsius_to_fahrenheit(static_cast<double>(v)));
}

const char* range_fault(double from, double to) {
    const table& tb = table_list[t];
    if (from >= to) return " To must be greater than from";
    if (from < tb.min) return " Bottom of range too low";
    if (to > tb.max) return " Top of range too high";
    return nullptr;
}

namespace {

// The current table's own range in the unit shown, as quick calc checks it.
void table_range(double* min, double* max) {
    const table& tb = table_list[t];
    *min = tconvert(tb.min, curset.unit);
    *max = tconvert(tb.max, curset.unit);
}

}  // namespace

curve current_curve() {
    const table& tb = table_list[t];
    return {curset.rtd_resistance, curset.rtd_temperature, curset.coeff, tb.tcr, tb.r0};
}

bool platinum_table() {
    return table_type == TYPE_PT || table_type == TYPE_ITS || table_type == TYPE_PT_CUSTOM ||
           table_type == TYPE_ITS_CUSTOM;
}

bool quick_temperature(double ohms, double* temp) {
    const table& tb = table_list[t];
    double v = std::isfinite(ohms) ? curset.rtd_temperature(ohms, tb.tcr, curset.coeff, tb.r0) : NO_VALUE;
    if (curset.unit == 'F') v = tool::celsius_to_fahrenheit(v);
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
    double r = curset.rtd_resistance(curset.unit == 'F' ? tool::fahrenheit_to_celsius(temp) : temp, tb.tcr,
                                     curset.coeff, tb.r0);
    // An error value of the equations is shown as it comes; a non-finite
    // result is not a value at all.
    if (!std::isfinite(r)) return false;
    *ohms = r;
    return true;
}

}  // namespace rtd
