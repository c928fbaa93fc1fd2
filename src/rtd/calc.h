// The sensor equations: resistance from temperature and temperature from
// resistance for every element family, the coefficient sets, and the binder
// that picks the pair and the set for a table. Temperatures are °C and
// resistances ohms throughout.
#pragma once
#include <cstdint>

#include "rtd/coefficients.h"

namespace rtd {

// Results for a value outside a function's domain.
constexpr double NO_RESISTANCE = -1.0;
constexpr double NO_VALUE = -1000.0;

extern const coeff tcr3923, tcr392, tcr391, tcr389, tcr385, tcr375;
extern const nifecoeff tcr518, tcr527, tcr262;
extern const cucoeff t50, t0, t150;
extern const itscoeff nomits;

// Parts of the current table (current_table.h) that the binder and the
// ITS-90 pair use: the custom coefficient sets, and the type last bound, with
// which the pair applies the custom deviation functions when it is 3.
extern coeff& custompt;
extern custitscoeff& customits;
extern int16_t& calc_table_type;

// DIN 43760 nickel: R/R0 = 1 + A·T + B·T² + D·T⁴.
constexpr double DIN_NI_A = 0.005485;
constexpr double DIN_NI_B = 6.65e-06;
constexpr double DIN_NI_D = 2.805e-11;

// Table types.
constexpr int16_t TYPE_PT = 0;         // platinum, catalogue CVD set
constexpr int16_t TYPE_ITS = 1;        // platinum, ITS-90 reference function
constexpr int16_t TYPE_PT_CUSTOM = 2;  // platinum, custom CVD coefficients
constexpr int16_t TYPE_ITS_CUSTOM = 3; // ITS-90 with custom deviations
constexpr int16_t TYPE_CU = 4;         // copper
constexpr int16_t TYPE_NIFE = 5;       // nickel-iron
constexpr int16_t TYPE_NI = 6;         // nickel, DIN or TCR 0.00672
constexpr int16_t TYPE_H = 7;          // Honeywell element

double pt_resistance(double t, double tcr, const void* cvd, double r0);
double pt_temperature(double r, double tcr, const void* cvd, double r0);
// dR/dt of the Callendar-Van Dusen curve of k at t, in ohm per °C.
double pt_slope(double t, const coeff& k, double r0);
// dR/dt in ohm per °C at t of the curve whose resistance function is
// resistance (any of the pairs' below, with its set, TCR and R0);
// NO_RESISTANCE where that function gives no resistance.
double rtd_slope(fnptr resistance, double t, double tcr, const void* coeffs, double r0);
double cu_resistance(double t, double tcr, const void* cvd, double r0);
double cu_temperature(double r, double tcr, const void* cvd, double r0);
double nife_resistance(double t, double tcr, const void* nife, double r0);
double nife_temperature(double r, double tcr, const void* nife, double r0);
double din_ni_resistance(double t, double tcr, const void* cos, double r0);
double din_ni_temperature(double r, double tcr, const void* cos, double r0);
double us_ni_resistance(double t, double tcr, const void* cos, double r0);
double us_ni_temperature(double r, double tcr, const void* cos, double r0);
double its_pt_resistance(double t, double tcr, const void* co, double r0);
double its_pt_temperature(double r, double tcr, const void* co, double r0);

// W_r(T90) of the ITS-90 reference function at t (°C), and dW_r/dt: the A
// series below 0.01 °C, the C series from it up.
double its_reference(double t);
double its_reference_slope(double t);
// The deviation W − W_r of the set k at W: its function 4 (a4, b4) when
// below, else its function above 0.01 °C (a8, b8 and c); and d/dW of it.
double its_deviation(const custitscoeff& k, double w, bool below);
double its_deviation_slope(const custitscoeff& k, double w, bool below);
// W from the reference ratio w0 for the set k, as its_dev_4 and its_dev_8
// find it.
double its_w_from_reference(const custitscoeff& k, double w0, bool below, int n);

// W from the reference ratio w0, solving W - w0 = deviation(W) with the
// coefficients of `customits` by fixed-point steps until a step changes W
// by no more than ITS_DEV_TOLERANCE of it, at most n steps. 0.0 when an
// iterate is not positive or the steps do not converge.
constexpr double ITS_DEV_TOLERANCE = 1e-12;
constexpr int ITS_DEV_STEPS = 1000;
double its_dev_4(double w0, int n);
double its_dev_8(double w0, int n);

// Stores type in calc_table_type and, for types 0 … 7, binds the set and the
// pair for type and TCR into the three out-parameters.
void assign_equation(int16_t type, double tcr, const void** coeffs, fnptr* rtd_temperature,
                     fnptr* rtd_resistance);

// True when assign_equation makes a complete binding for this type and TCR
// and the bound pair accepts that TCR (a nickel-iron or nickel TCR that
// names no curve, a copper TCR the copper pair refuses, or an unknown type
// give false).
bool curve_fits(int16_t type, double tcr);

}  // namespace rtd
