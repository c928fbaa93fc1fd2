// What a platinum sensor may deviate from its curve by (the tolerance
// classes), what its lead wires add to the resistance measured, and how many
// ohms a degree is worth: pure computation on a bound curve, no screen.
#pragma once
#include <string_view>

#include "rtd/coefficients.h"

namespace rtd {

// A bound curve: the pair, its set, TCR and R0, as curset and a table hold
// them.
struct curve {
    fnptr resistance, temperature;
    const void* coeffs;
    double tcr, r0;
};

// dR/dt of c at t in ohm per °C; NO_RESISTANCE where c gives no resistance.
double curve_slope(const curve& c, double t);

// A tolerance class: the band ±(fixed + per_degree·|t|) °C about the curve,
// and the temperatures it is defined over for each build of element.
struct tolerance_class {
    const char* name;
    double fixed, per_degree;
    double wire_from, wire_to;  // wire-wound elements, °C
    double film_from, film_to;  // film elements, °C
};

// AA, A, B, C of IEC 60751:2008, tightest first.
constexpr int TOLERANCE_CLASSES = 4;
extern const tolerance_class tolerance_classes[TOLERANCE_CLASSES];

// The class of this name (any case), or null.
const tolerance_class* find_tolerance_class(std::string_view name);

enum class element_build { wire_wound, film };
const char* build_name(element_build b);  // "wire-wound", "film"

// The band at t in °C (half its width).
double class_band_c(const tolerance_class& k, double t);
// Whether the class is defined at t for elements of build b.
bool class_defined_at(const tolerance_class& k, element_build b, double t);
void class_range(const tolerance_class& k, element_build b, double* from, double* to);

// A measured pair (t °C, R ohm) against a class on curve c.
struct class_check {
    double nominal_ohm;    // the curve's resistance at t
    double deviation_ohm;  // measured − nominal
    double deviation_c;    // the curve's temperature at R, minus t
    double band_c, band_ohm;
    bool within;   // |deviation_c| ≤ band_c
    bool defined;  // t inside the class's range for the build
};
// False when the curve gives no resistance at t or no temperature at r.
bool check_class(const curve& c, const tolerance_class& k, element_build b, double t, double r,
                 class_check* out);

// The element's own resistance from the one measured through its leads.
// Two wires put the loop of both leads in series with the element; three
// wires cancel all but the imbalance between the lead on the element's one
// side and the lead that compensates it (either sign). Either way lead_ohm
// is what the leads add, and is taken off.
double sensor_resistance(double measured, double lead_ohm);

}  // namespace rtd
