#include "watt/units.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/cp437.h"
#include "tool/fltpt.h"
#include "tool/scan.h"
#include "tool/temperature.h"

namespace watt {

unit_selection units = START_UNITS;
int16_t& tempunit = units.tempunit;
int16_t& dimunit = units.dimunit;
int16_t& massunit = units.massunit;
int16_t& timeunit = units.timeunit;
int16_t& velunit = units.velunit;

const char* tempname[2];
const char* dimname[3];
const char* massname[2];
const char* timename[3];
const char* velname[3];

namespace {
const char* const f1 = "°F"_cp;
const char* const c1 = "°C"_cp;
const char* const ft1 = "feet";
const char* const in1 = "inches";
const char* const cm1 = "cm";
const char* const lb1 = "pounds";
const char* const kg1 = "kilograms";
const char* const sec1 = "seconds";
const char* const min1 = "minutes";
const char* const hr1 = "hours";
const char* const ftsec1 = "feet/second";
const char* const msec1 = "meters/second";
const char* const mph1 = "miles/hour";

// How a displayed value becomes the stored one: multiplied or divided by an
// exact constant. Each keeps its own operation, since a division by 144 is
// not the same double as a product with 1/144. The way back is the inverse
// operation.
struct Factor {
    double k;
    bool multiply;
};

constexpr Factor SAME{1, true};

Factor factor(char code) {
    switch (code) {
    case 'a': return dimunit == 1 ? Factor{144.0, false} : dimunit == 2 ? Factor{929.0304, false} : SAME;
    case 'c': return dimunit == 0 ? Factor{12.0, true} : dimunit == 2 ? Factor{2.54, false} : SAME;
    case 'd': return dimunit == 1 ? Factor{12.0, false} : dimunit == 2 ? Factor{30.48, false} : SAME;
    case 'l': return dimunit == 1 ? Factor{1728.0, false} : dimunit == 2 ? Factor{28317.0, false} : SAME;
    case 'm': return massunit == 1 ? Factor{2.205, true} : SAME;
    case 'i': return timeunit == 0 ? Factor{3600.0, false} : timeunit == 1 ? Factor{60.0, false} : SAME;
    case 'v': return velunit == 1 ? Factor{3.2808333, true} : velunit == 2 ? Factor{1.466675, true} : SAME;
    default: return SAME;
    }
}

double to_stored(char code, double v) {
    if (code == 't') return tempunit == 1 ? tool::celsius_to_fahrenheit(v) : v;
    Factor f = factor(code);
    return f.multiply ? v * f.k : v / f.k;
}

}  // namespace

double to_display(char code, double v) {
    if (code == 't') return tempunit == 1 ? tool::fahrenheit_to_celsius(v) : v;
    Factor f = factor(code);
    return f.multiply ? v / f.k : v * f.k;
}

void fill_unit_names() {
    tempname[0] = f1;
    tempname[1] = c1;
    dimname[0] = ft1;
    dimname[1] = in1;
    dimname[2] = cm1;
    massname[0] = lb1;
    massname[1] = kg1;
    timename[0] = sec1;
    timename[1] = min1;
    timename[2] = hr1;
    velname[0] = ftsec1;
    velname[1] = msec1;
    velname[2] = mph1;
}

void reset_units() { units = START_UNITS; }

float convert(char code, const char* text) {
    std::optional<double> number = tool::read_number(text);
    if (!number) return -0.0f;
    auto typed = static_cast<float>(*number);
    auto v = static_cast<float>(to_stored(code, typed));
    if (code != 't' && code != 'x') v = std::fabs(v);
    return v;
}

void convert_back(char code, float value, char* buffer) {
    double v = to_display(code, value);
    if (code == 'c' || code == 'i' || code == 'l' || code == 'm') v = std::fabs(v);
    tool::fltpt(v, buffer, 10, 1e-10f, 1e10f);
}

}  // namespace watt
