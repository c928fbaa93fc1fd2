#include "rtd/tolerance.h"

#include <cctype>
#include <cmath>

#include "rtd/calc.h"

namespace rtd {

// IEC 60751:2008, table of tolerance classes: the limit deviation in °C at
// t °C, and the validity ranges of wire-wound and film elements.
//   AA  ±(0.10 + 0.0017·|t|)   wire-wound  −50 … 250   film   0 … 150
//   A   ±(0.15 + 0.002·|t|)    wire-wound −100 … 450   film −30 … 300
//   B   ±(0.30 + 0.005·|t|)    wire-wound −196 … 600   film −50 … 500
//   C   ±(0.60 + 0.01·|t|)     wire-wound −196 … 600   film −50 … 600
const tolerance_class tolerance_classes[TOLERANCE_CLASSES] = {
    {"AA", 0.10, 0.0017, -50.0, 250.0, 0.0, 150.0},
    {"A", 0.15, 0.002, -100.0, 450.0, -30.0, 300.0},
    {"B", 0.30, 0.005, -196.0, 600.0, -50.0, 500.0},
    {"C", 0.60, 0.01, -196.0, 600.0, -50.0, 600.0},
};

double curve_slope(const curve& c, double t) { return rtd_slope(c.resistance, t, c.tcr, c.coeffs, c.r0); }

const tolerance_class* find_tolerance_class(std::string_view name) {
    for (const tolerance_class& k : tolerance_classes) {
        std::string_view n = k.name;
        bool same = n.size() == name.size();
        for (size_t i = 0; same && i < n.size(); ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == n[i];
        if (same) return &k;
    }
    return nullptr;
}

const char* build_name(element_build b) { return b == element_build::film ? "film" : "wire-wound"; }

double class_band_c(const tolerance_class& k, double t) { return k.fixed + k.per_degree * std::fabs(t); }

void class_range(const tolerance_class& k, element_build b, double* from, double* to) {
    *from = b == element_build::film ? k.film_from : k.wire_from;
    *to = b == element_build::film ? k.film_to : k.wire_to;
}

bool class_defined_at(const tolerance_class& k, element_build b, double t) {
    double from = 0, to = 0;
    class_range(k, b, &from, &to);
    return t >= from && t <= to;
}

bool check_class(const curve& c, const tolerance_class& k, element_build b, double t, double r,
                 class_check* out) {
    const double nominal = c.resistance(t, c.tcr, c.coeffs, c.r0);
    const double at_r = c.temperature(r, c.tcr, c.coeffs, c.r0);
    const double slope = curve_slope(c, t);
    if (!(nominal >= 0.0) || !std::isfinite(nominal) || !(at_r >= -273.15) || !std::isfinite(at_r) ||
        !(slope > 0.0))
        return false;
    class_check x{};
    x.nominal_ohm = nominal;
    x.deviation_ohm = r - nominal;
    // The class bounds the temperature the element shows, so the deviation
    // is the curve's temperature at R less the true one; in ohms it is only
    // near the band's edge in °C times the slope.
    x.deviation_c = at_r - t;
    x.band_c = class_band_c(k, t);
    x.band_ohm = x.band_c * slope;
    x.within = std::fabs(x.deviation_c) <= x.band_c;
    x.defined = class_defined_at(k, b, t);
    *out = x;
    return true;
}

double sensor_resistance(double measured, double lead_ohm) { return measured - lead_ohm; }

}  // namespace rtd
