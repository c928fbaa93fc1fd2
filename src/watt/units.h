// Display units and the conversions between typed or shown numbers and the
// fixed units the worksheet stores.
#pragma once
#include <cstdint>

namespace watt {

// The five display units, as the worksheet file keeps them.
struct unit_selection {
    int16_t tempunit;  // 0 °F, 1 °C
    int16_t dimunit;   // 0 feet, 1 inches, 2 centimetres
    int16_t massunit;  // 0 pounds, 1 kilograms
    int16_t timeunit;  // 0 seconds, 1 minutes, 2 hours
    int16_t velunit;   // 0 feet/second, 1 metres/second, 2 miles/hour
};
constexpr unit_selection START_UNITS = {0, 1, 0, 1, 0};
// How many choices each selection has.
constexpr unit_selection UNIT_CHOICES = {2, 3, 2, 3, 3};

extern unit_selection units;
extern int16_t &tempunit, &dimunit, &massunit, &timeunit, &velunit;

extern const char* tempname[2];
extern const char* dimname[3];
extern const char* massname[2];
extern const char* timename[3];
extern const char* velname[3];

// Fills the name tables (done by initvar) and sets the start selections.
void fill_unit_names();
void reset_units();

// The number in text, in the stored unit of the quantity named by code
// (t, a, c, d, l, m, i, v or x).
float convert(char code, const char* text);

// A stored value in the display unit of its kind, unrounded (no absolute
// value taken).
double to_display(char code, double v);

// value in the stored unit, shown in the display unit in a 10-character
// field; buffer holds at least 13 bytes.
void convert_back(char code, float value, char* buffer);

}  // namespace watt
