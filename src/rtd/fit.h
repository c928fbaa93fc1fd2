// Sensor coefficients fitted from calibration points (temperature in °C,
// resistance in ohms). Pure computation: no screen, no files.
#pragma once
#include <string>
#include <vector>

#include "rtd/coefficients.h"

namespace rtd {

struct fit_point {
    double t, r;
};

struct fit_residual {
    double t, r;
    double ohm;  // measured minus fitted resistance
    double c;    // the same in °C: ohm / dR/dt of the fitted curve at t
};

// The Callendar form of a CVD set: A = α(1 + δ/100), B = −αδ·10⁻⁴,
// C = −αβ·10⁻⁸.
struct callendar {
    double alpha, delta, beta;
};
callendar callendar_from_cvd(const coeff& k);
// The inverse: A, B, C from α, δ, β.
coeff cvd_from_callendar(const callendar& c);

struct cvd_fit {
    double r0;
    coeff k;
    callendar cal;
    std::vector<fit_residual> points;  // in the order given
    double max_residual_c;             // largest |residual| in °C
    // sqrt(Σ residual² / (points − unknowns)); 0 when the fit is exact.
    double std_residual_c, std_residual_ohm;
};

// The fitting range of the CVD model.
constexpr double CVD_FIT_MIN_C = -200.0;
constexpr double CVD_FIT_MAX_C = 850.0;
// Largest condition estimate of the scaled system that is still trusted.
constexpr double FIT_MAX_CONDITION = 1e8;

// R0, A and B by least squares on the points at or above 0 °C; C from the
// points below 0 °C when there are any, C = 0 otherwise. Returns "" with the
// fit in out, or the reason for refusing with out untouched.
std::string fit_cvd(const std::vector<fit_point>& points, cvd_fit& out);

}  // namespace rtd
