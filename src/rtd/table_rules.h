// What may be done to the current table, and what it gives: choosing a
// catalogue table, the custom curves, the printable range and the quick
// conversions, alike for the menus, the table file and a batch run.
#pragma once
#include "rtd/tolerance.h"

namespace rtd {

// What choosing the catalogue table in slot does: it becomes current, and
// a table other than the one bound gets its own range and curve.
void make_current(int slot);

// Whether custom coefficients are in the ranges the editors take (a
// non-finite one never is).
bool cvd_in_range(double a, double b, double c);
bool its_in_range(double a4, double b4, double a8, double b8);

// What accepting a custom curve does: the custom slot made from the current
// table (a new R0, or platinum CVD / ITS-90 coefficients with their code,
// range and binding) and made current. use_custom_r0 is false, and changes
// nothing, for an R0 outside R0_LOWEST … R0_HIGHEST.
bool use_custom_r0(double r0);
void use_custom_cvd(double a, double b, double c);
void use_custom_its(double a4, double b4, double a8, double b8);

// A whole number typed as a range end in unit, in whole °F (°C rounded half
// away from zero).
double range_fahrenheit(long v, char unit);
// Why a range (whole °F) cannot be the current table's, or null when it can.
const char* range_fault(double from, double to);

// One conversion of the current table as quick calc makes it, temperatures
// in the unit shown: false when the value is outside the table's own range
// (for a resistance, when its temperature is) or the equations refuse it.
bool quick_temperature(double ohms, double* temp);
bool quick_resistance(double temp, double* ohms);

// The current table's bound curve, and whether it is platinum (a
// tolerance class applies to it).
curve current_curve();
bool platinum_table();

// The field width and thresholds quick calc shows a result with.
constexpr int QUICK_WIDTH = 8;
constexpr float QUICK_ZERO = 0.001f, QUICK_OVERFLOW = 10000.0f;

}  // namespace rtd
