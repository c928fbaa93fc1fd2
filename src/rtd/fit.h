// Sensor coefficients fitted from calibration points (temperature in °C,
// resistance in ohms). Pure computation: no screen, no files.
#pragma once
#include <string>
#include <string_view>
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

// What a set of points is fitted with: the CVD equation, or the ITS-90
// deviation function of a subrange.
enum class fit_model { cvd, its90_4, its90_7, its90_8 };

// The names a command line gives the models ("cvd", "its90-4", "its90-7",
// "its90-8"): false for any other name.
bool parse_fit_model(std::string_view name, fit_model& m);
const char* fit_model_name(fit_model m);
// "cvd|its90-4|its90-7|its90-8", for usage texts.
std::string fit_model_names();

// An ITS-90 subrange: its number, its range in °C (both ends included) and
// the deviation coefficients it fits, by name ("a8", "b8").
struct its_subrange {
    int number;
    double t_min, t_max;
    int terms;
    const char* names[3];
};
// The subrange of an ITS-90 model; null for cvd.
const its_subrange* subrange_of(fit_model m);

struct its_fit {
    fit_model model;
    double r_tpw;       // R(0.01 °C), given or fitted
    bool r_tpw_fitted;  // false when it was given
    // The deviation coefficients a, b, c of the subrange, in its names'
    // order (a4 b4, a8 b8, a7 b7 c7); those past its terms are 0.
    double coef[3];
    std::vector<fit_residual> points;  // in the order given
    double max_residual_c;             // largest |residual| in °C
    // sqrt(Σ residual² / (points − unknowns)); 0 when the fit is exact.
    double std_residual_c, std_residual_ohm;
};

// The deviation set of an ITS-90 fit as the ITS-90 pair evaluates it:
// subrange 4 in a4 b4, 8 in a8 b8, 7 in a8 b8 c; the rest 0.
custitscoeff deviation_set(const its_fit& f);

// W − W_r(T90) = the deviation function of m's subrange, W = R / R(0.01 °C),
// by least squares in W. r_tpw > 0 is the measured R(0.01 °C); 0 fits it
// with the coefficients (one point more needed). Refuses, with the reason
// and out untouched, too few points, two at one temperature, a point
// outside the subrange, a resistance ≤ 0, a system too ill-conditioned to
// trust; "" with the fit in out.
std::string fit_its90(fit_model m, const std::vector<fit_point>& points, double r_tpw, its_fit& out);

// Either kind of fit, by model.
struct fit_result {
    fit_model model;
    cvd_fit cvd;  // when model is cvd
    its_fit its;  // otherwise
    // The residuals and their summary, of whichever fit it holds.
    const std::vector<fit_residual>& residuals() const { return model == fit_model::cvd ? cvd.points : its.points; }
    double max_residual_c() const { return model == fit_model::cvd ? cvd.max_residual_c : its.max_residual_c; }
    double std_residual_c() const { return model == fit_model::cvd ? cvd.std_residual_c : its.std_residual_c; }
};
std::string fit_points(fit_model m, const std::vector<fit_point>& points, double r_tpw, fit_result& out);

}  // namespace rtd
