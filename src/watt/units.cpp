#include "watt/units.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "tool/fltpt.h"

namespace watt {

int16_t tempunit = 0;
int16_t dimunit = 1;
int16_t massunit = 0;
int16_t timeunit = 1;
int16_t velunit = 0;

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

// The divisions and multiplications by the exact constants, as the table
// gives them (a division by 144 is not the same double as a product with
// 1/144).
double to_stored(char code, double v) {
    switch (code) {
    case 't': return tempunit == 1 ? v * 9 / 5 + 32 : v;
    case 'a': return dimunit == 1 ? v / 144.0 : dimunit == 2 ? v / 929.0304 : v;
    case 'c': return dimunit == 0 ? v * 12.0 : dimunit == 2 ? v / 2.54 : v;
    case 'd': return dimunit == 1 ? v / 12.0 : dimunit == 2 ? v / 30.48 : v;
    case 'l': return dimunit == 1 ? v / 1728.0 : dimunit == 2 ? v / 28317.0 : v;
    case 'm': return massunit == 1 ? v * 2.205 : v;
    case 'i': return timeunit == 0 ? v / 3600.0 : timeunit == 1 ? v / 60.0 : v;
    case 'v': return velunit == 1 ? v * 3.2808333 : velunit == 2 ? v * 1.466675 : v;
    default: return v;
    }
}

double to_display(char code, double v) {
    switch (code) {
    case 't': return tempunit == 1 ? (v - 32) * 5 / 9 : v;
    case 'a': return dimunit == 1 ? v * 144.0 : dimunit == 2 ? v * 929.0304 : v;
    case 'c': return dimunit == 0 ? v / 12.0 : dimunit == 2 ? v * 2.54 : v;
    case 'd': return dimunit == 1 ? v * 12.0 : dimunit == 2 ? v * 30.48 : v;
    case 'l': return dimunit == 1 ? v * 1728.0 : dimunit == 2 ? v * 28317.0 : v;
    case 'm': return massunit == 1 ? v / 2.205 : v;
    case 'i': return timeunit == 0 ? v * 3600.0 : timeunit == 1 ? v * 60.0 : v;
    case 'v': return velunit == 1 ? v / 3.2808333 : velunit == 2 ? v / 1.466675 : v;
    default: return v;
    }
}

}  // namespace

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

void reset_units() {
    tempunit = 0;
    dimunit = 1;
    massunit = 0;
    timeunit = 1;
    velunit = 0;
}

double scan_number(const char* text) {
    // Only the plain decimal form: no hexadecimal, infinity or NaN words.
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    }
    if (!digits) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
            p = q;
        }
    }
    std::string number(start, p);
    return std::strtod(number.c_str(), nullptr);
}

float convert(char code, const char* text) {
    bool has_digit = false;
    for (const char* p = text; *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) has_digit = true;
    if (!has_digit) return -0.0f;
    float typed = static_cast<float>(scan_number(text));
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
