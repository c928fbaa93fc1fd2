// What may be done to the current table, and what it gives: choosing a
// catalogue table, the custom curves, the printable range and the quick
// conversions, alike for the menus, the table file and a batch run.
#pragma once
#include <string>

#include "rtd/current_table.h"
#include "rtd/tolerance.h"

namespace rtd {

// What choosing the catalogue table in slot does: it becomes current, and
// a table other than the one bound gets its own range and curve.
void make_current(int slot);

// Whether custom coefficients are in the ranges the editors take (a
// non-finite one never is).
bool cvd_in_range(double a, double b, double c);
bool its_in_range(double a4, double b4, double a8, double b8);

// The ranges (whole °F) of the custom platinum curves: CVD −200 to 850 °C,
// ITS-90 −189.4 to 500 °C, or to 660 °C when its set above 0.01 °C is
// subrange 7's.
constexpr range CUSTOM_CVD_RANGE = {-328, 1562}, CUSTOM_ITS_RANGE = {-309, 932},
                CUSTOM_ITS7_RANGE = {-309, 1220};
range custom_its_range(const custitscoeff& k);
// Whether a custom ITS-90 set is one the program makes: its_in_range, c
// within −1 … 1, and c only with subrange 7.
bool its_set_in_range(const custitscoeff& k);

// What accepting a custom curve does: the custom slot made from the current
// table (a new R0, or platinum CVD / ITS-90 coefficients with their code,
// range and binding) and made current. use_custom_r0 is false, and changes
// nothing, for an R0 outside R0_LOWEST … R0_HIGHEST. use_custom_its sets
// subrange 8 (no cubic term).
bool use_custom_r0(double r0);
void use_custom_cvd(double a, double b, double c);
void use_custom_its(double a4, double b4, double a8, double b8);

// Binds a fit (fit.h) as the custom table and makes it current, as the
// custom editors do: a CVD fit as the custom CVD curve (PX) with the fitted
// R0; an ITS-90 fit as the custom ITS-90 curve (PIX) with R(0.01 °C) as its
// R0 and the fit's half of the deviation set (below 0.01 °C for subrange 4,
// above for 8 and 7; subrange 7 also widens the table to 660 °C). The other
// half is kept when the custom ITS-90 table with that R0 is in force, and
// is the reference function's otherwise. "" when bound; else why not
// (coefficients or R0 outside what the custom table takes), nothing changed.
struct fit_result;
std::string use_fit(const fit_result& f);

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
