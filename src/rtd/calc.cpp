#include "rtd/calc.h"

#include <cmath>

#include "tool/scan.h"

namespace rtd {

using tool::within;

const coeff tcr3923 = {0.003981531, -5.853116e-07, -4.35453e-12};
const coeff tcr392 = {0.0039848, -5.87e-07, -4e-12};
const coeff tcr391 = {0.0039692, -5.8495e-07, -4.2325e-12};
const coeff tcr389 = {0.00394815, -5.87828e-07, -6.15276e-12};
const coeff tcr385 = {0.0039083, -5.775e-07, -4.183e-12};
const coeff tcr375 = {0.0038102, -6.01888e-07, -6e-12};

const nifecoeff tcr518 = {{0.00468699, 8.58992e-06, 0.0}, {0.00459818, 5.89404e-06, 0.0}};
const nifecoeff tcr527 = {{0.00463189, 6.96196e-06, -1.72771e-08}, {0.00463189, 6.96196e-06, -5.71203e-09}};
const nifecoeff tcr262 = {{0.0026816, -5.99684e-07, 2.28742e-10}, {0.0026795, -5.85579e-07, 0.0}};

const cucoeff t50 = {0.117058, 0.0392313, -7.45044e-06};
const cucoeff t0 = {1.0, 0.0042743, 0.0};
const cucoeff t150 = {1.641145, 0.00262628, 2.43732e-08};

// ITS-90, Metrologia 27 (1990) 3-10, Table 4.
const itscoeff nomits = {
    {-2.13534729, 3.18324720, -1.80143597, 0.71727204, 0.50344027, -0.61899395, -0.05332322,
     0.28021362, 0.10715224, -0.29302865, 0.04459872, 0.11868632, -0.05248134},
    {0.183324722, 0.240975303, 0.209108771, 0.190439972, 0.142648498, 0.077993465, 0.012475611,
     -0.032267127, -0.075291522, -0.056470670, 0.076201285, 0.123893204, -0.029201193,
     -0.091173542, 0.001317696, 0.026025526},
    {2.78157254, 1.64650916, -0.13714390, -0.00649767, -0.00234444, 0.00511868, 0.00187982,
     -0.00204472, -0.00046122, 0.00045724},
    {439.932854, 472.418020, 37.684494, 7.472018, 2.920828, 0.005184, -0.963864, -0.188732,
     0.191203, 0.049025},
};

namespace {

// US nickel, TCR 0.00672: R/R0 as a cubic in T, 30 °C segments from -90 °C.
const nicoeff rtcoeff[12] = {
    {-80, -60, 0.998038, 0.00577901, 4.51922e-06, 1.88301e-08},
    {-60, -30, 0.999555, 0.00585481, 5.78261e-06, 2.58489e-08},
    {-30, 0, 1.0, 0.00589936, 7.26759e-06, 4.23487e-08},
    {0, 30, 1.0, 0.00589936, 7.26759e-06, 1.15464e-08},
    {30, 60, 1.00012, 0.00588747, 7.66375e-06, 7.14468e-09},
    {60, 90, 1.00233, 0.00577696, 9.50564e-06, -3.08809e-09},
    {90, 120, 0.994032, 0.00605347, 6.43246e-06, 8.29409e-09},
    {120, 150, 1.00702, 0.00572876, 9.13899e-06, 7.75926e-10},
    {150, 180, 0.891859, 0.00803204, -6.21616e-06, 3.48985e-08},
    {180, 210, 0.906025, 0.00779594, -4.90454e-06, 3.24696e-08},
    {210, 240, 1.10347, 0.00497525, 8.52733e-06, 1.11491e-08},
    {240, 260, 1.43736, 0.000801716, 2.5917e-05, -1.30033e-08},
};

// The same curve the other way: T as a cubic in the ratio, segments of 1/6.
const nicoeff trcoeff[16] = {
    {0.555, 0.666, -178.625, 163.867, 37.3917, -22.4575},
    {0.666, 0.833, -177.281, 157.822, 46.4596, -26.9914},
    {0.833, 1.0, -176.171, 153.826, 51.2549, -28.9095},
    {1.0, 1.167, -209.427, 253.594, -48.5127, 4.34632},
    {1.167, 1.333, -221.409, 284.403, -74.9206, 11.8914},
    {1.333, 1.5, -204.11, 245.481, -45.729, 4.59354},
    {1.5, 1.667, -226.501, 290.263, -75.5841, 11.228},
    {1.667, 1.833, -177.027, 201.21, -22.1522, 0.54163},
    {1.833, 2.0, -220.525, 272.389, -60.9769, 7.60067},
    {2.0, 2.167, -152.012, 169.619, -9.59181, -0.963518},
    {2.167, 2.333, -146.333, 161.756, -5.96297, -1.5218},
    {2.333, 2.5, -189.38, 217.102, -29.6826, 1.86672},
    {2.5, 2.667, -173.971, 198.611, -22.2861, 0.880522},
    {2.667, 2.833, -220.154, 250.567, -41.7699, 3.31599},
    {2.833, 3.0, -250.44, 282.635, -53.0878, 4.64751},
    {3.0, 3.169, -141.772, 173.966, -16.865, 0.622755},
};

// Newton steps of the iterative inverses. Two leave up to 1.5e-6 °C on the
// platinum curves and 0.035 °C on the 0.00527 nickel-iron curve at the cold
// end; a third brings every family below 1e-5 °C.
constexpr int NEWTON_STEPS = 3;

// Highest coefficient first.
template <int N>
double horner(const double (&k)[N], double x) {
    double s = k[N - 1];
    for (int i = N - 2; i >= 0; --i) s = s * x + k[i];
    return s;
}

// The derivative of the polynomial of horner at x.
template <int N>
double horner_slope(const double (&k)[N], double x) {
    double s = (N - 1) * k[N - 1];
    for (int i = N - 2; i >= 1; --i) s = s * x + i * k[i];
    return s;
}

// The root of 1 + a·x + b·x² = q nearest 0, in the form without the
// cancellation of (√(a² − 4b(1 − q)) − a)/(2b); it also serves b = 0.
double quadratic_root(double a, double b, double q) {
    double disc = a * a - 4.0 * b * (1.0 - q);
    if (!(disc >= 0.0)) return NO_VALUE;
    double x = 2.0 * (q - 1.0) / (a + std::sqrt(disc));
    return std::isfinite(x) ? x : NO_VALUE;
}

double finite_or_none(double t) { return std::isfinite(t) ? t : NO_VALUE; }

bool near(double tcr, double nominal, double tol) { return std::fabs(tcr - nominal) < tol; }

bool copper_tcr(double tcr) { return tcr - 0.00427 <= 0.1; }

const nifecoeff* nife_set(double tcr) {
    if (near(tcr, 0.00518, 7e-06)) return &tcr518;
    if (near(tcr, 0.00527, 7e-06)) return &tcr527;
    return nullptr;
}

// 1 DIN 43760, 2 the 0.00672 curve, 0 neither.
int nickel_curve(double tcr) {
    if (near(tcr, 0.00618, 7e-06)) return 1;
    if (near(tcr, 0.00672, 5e-06)) return 2;
    return 0;
}

const coeff* platinum_set(double tcr) {
    if (tcr > 0.003922) return &tcr3923;
    if (near(tcr, 0.00392, 7e-06)) return &tcr392;
    if (near(tcr, 0.00391, 5e-06)) return &tcr391;
    if (near(tcr, 0.00389, 5e-06)) return &tcr389;
    if (near(tcr, 0.00385, 5e-06)) return &tcr385;
    return &tcr375;
}

}  // namespace

double pt_resistance(double t, double, const void* cvd, double r0) {
    if (!within(t, -200.0, 850.0) || !cvd) return NO_RESISTANCE;
    const auto& k = *static_cast<const coeff*>(cvd);
    double w = 1.0 + k.a * t + k.b * t * t;
    if (t < 0.0) w += k.c * t * t * t * (t - 100.0);
    return r0 * w;
}

double pt_slope(double t, const coeff& k, double r0) {
    double s = k.a + 2.0 * k.b * t;
    if (t < 0.0) s += k.c * t * t * (4.0 * t - 300.0);
    return r0 * s;
}

double pt_temperature(double r, double, const void* cvd, double r0) {
    double q = r / r0;
    if (!within(q, 0.169, 3.91) || r < 0.0 || !cvd) return NO_VALUE;
    const auto& k = *static_cast<const coeff*>(cvd);
    if (r >= r0) return quadratic_root(k.a, k.b, q);
    double t = (q - 1.0) / (k.a + 100.0 * k.b);
    for (int i = 0; i < NEWTON_STEPS; ++i) {
        double f = 1.0 - q + k.a * t + k.b * t * t + k.c * t * t * t * (t - 100.0);
        double df = k.a + 2.0 * k.b * t + k.c * t * t * (4.0 * t - 300.0);
        t -= f / df;
    }
    return finite_or_none(t);
}

namespace {

// The copper piece for t, and t about its origin.
const cucoeff& cu_piece(double t, double* x) {
    if (t < -50.0) {
        *x = t + 200.0;
        return t50;
    }
    if (t > 150.0) {
        *x = t - 150.0;
        return t150;
    }
    *x = t;
    return t0;
}

const nicoeff& us_ni_segment(double t) { return rtcoeff[static_cast<int>((t + 90.0) / 30.0)]; }

}  // namespace

double cu_resistance(double t, double tcr, const void* cvd, double r0) {
    if (!copper_tcr(tcr) || !within(t, -100.0, 260.0) || cvd) return NO_RESISTANCE;
    double x = 0;
    const cucoeff& k = cu_piece(t, &x);
    return r0 * k.r1 * (1.0 + k.a * x + k.b * x * x);
}

double cu_temperature(double r, double tcr, const void* cvd, double r0) {
    double q = r / r0;
    if (!within(q, 0.11, 2.2) || !copper_tcr(tcr) || cvd) return NO_VALUE;
    double t1 = (q - 1.0) / t0.a;
    if (t1 < -50.0) {
        double x = quadratic_root(t50.a, t50.b, q / t50.r1);
        return x == NO_VALUE ? x : x - 200.0;
    }
    if (t1 > 150.0) {
        double x = quadratic_root(t150.a, t150.b, q / t150.r1);
        return x == NO_VALUE ? x : x + 150.0;
    }
    return t1;
}

double nife_resistance(double t, double, const void* nife, double r0) {
    if (!within(t, -100.0, 205.0) || !nife) return NO_RESISTANCE;
    const auto& set = *static_cast<const nifecoeff*>(nife);
    const coeff& k = t >= 0.0 ? set.pos : set.neg;
    return r0 * (1.0 + t * (k.a + t * (k.b + t * k.c)));
}

double nife_temperature(double r, double tcr, const void* nife, double r0) {
    double q = r / r0;
    if (!within(q, 0.6, 2.2) || !nife) return NO_VALUE;
    const auto& set = *static_cast<const nifecoeff*>(nife);
    const coeff& k = r >= r0 ? set.pos : set.neg;
    if (near(tcr, 0.00518, 7e-06)) return quadratic_root(k.a, k.b, q);
    double t = (q - 1.0) / (k.a + 100.0 * k.b);
    for (int i = 0; i < NEWTON_STEPS; ++i) {
        double f = 1.0 - q + t * (k.a + t * (k.b + t * k.c));
        double df = k.a + t * (2.0 * k.b + 3.0 * k.c * t);
        t -= f / df;
    }
    return finite_or_none(t);
}

// Some resistance functions (both nickels, ITS-90 past its ratio bounds)
// answer with the temperature error value: every caller takes a resistance
// below 0 as no value, so -1000 serves as well as -1 there.
double din_ni_resistance(double t, double, const void* cos, double r0) {
    if (cos || !within(t, -80.0, 180.0)) return NO_VALUE;
    double t2 = t * t;
    return r0 * (1.0 + DIN_NI_A * t + DIN_NI_B * t2 + DIN_NI_D * t2 * t2);
}

double din_ni_temperature(double r, double, const void* cos, double r0) {
    if (cos) return NO_VALUE;
    double q = r / r0;
    if (!within(q, 0.694, 2.233)) return NO_VALUE;
    double t = (q - 1.0) / 0.00618;
    for (int i = 0; i < NEWTON_STEPS; ++i) {
        double t2 = t * t;
        double f = 1.0 - q + DIN_NI_A * t + DIN_NI_B * t2 + DIN_NI_D * t2 * t2;
        double df = DIN_NI_A + 2.0 * DIN_NI_B * t + 4.0 * DIN_NI_D * t2 * t;
        t -= f / df;
    }
    return t;
}

double us_ni_resistance(double t, double, const void* cos, double r0) {
    if (cos) return NO_VALUE;
    if (!within(t, -80.0, 260.0)) return NO_RESISTANCE;
    const nicoeff& k = us_ni_segment(t);
    return r0 * (k.a + t * (k.b + t * (k.c + t * k.d)));
}

double us_ni_temperature(double r, double, const void* cos, double r0) {
    if (cos || r <= 0.0) return NO_VALUE;
    double q = r / r0;
    if (!within(q, 0.54, 3.17)) return NO_VALUE;
    int i = static_cast<int>((q - 0.5) * 6.0);
    if (i > 15) i = 15;
    const nicoeff& k = trcoeff[i];
    return k.a + q * (k.b + q * (k.c + q * k.d));
}

namespace {

// x of the A series below 0.01 °C, of the C series from it up.
double its_x_below(double tk) { return (std::log(tk / 273.16) + 1.5) / 1.5; }
double its_x_above(double tk) { return (tk - 754.15) / 481.0; }


}  // namespace

double its_reference(double t) {
    double tk = t + 273.15;
    if (t < 0.01) return std::exp(horner(nomits.a, its_x_below(tk)));
    return horner(nomits.c, its_x_above(tk));
}

double its_reference_slope(double t) {
    double tk = t + 273.15;
    if (t < 0.01) {
        double x = its_x_below(tk);
        return std::exp(horner(nomits.a, x)) * horner_slope(nomits.a, x) / (1.5 * tk);
    }
    return horner_slope(nomits.c, its_x_above(tk)) / 481.0;
}

double its_deviation(const custitscoeff& k, double w, bool below) {
    double d = w - 1.0;
    if (below) return k.a4 * d + k.b4 * d * std::log(w);
    return d * (k.a8 + d * (k.b8 + d * k.c));
}

double its_deviation_slope(const custitscoeff& k, double w, bool below) {
    double d = w - 1.0;
    if (below) return k.a4 + k.b4 * (std::log(w) + d / w);
    return k.a8 + d * (2.0 * k.b8 + 3.0 * k.c * d);
}

// Iterates w = w0 + dev(w) from w0 until a step changes w by no more than
// ITS_DEV_TOLERANCE of it; 0.0 (a ratio the callers reject) when an iterate
// is not positive or n steps do not get there. Large coefficients converge
// slowly or not at all, so a fixed count of steps would leave a W that the
// temperature direction does not give back.
double its_w_from_reference(const custitscoeff& k, double w0, bool below, int n) {
    double w = w0;
    for (int i = 0; i < n; ++i) {
        if (!(w > 0.0)) return 0.0;
        double next = w0 + its_deviation(k, w, below);
        if (std::fabs(next - w) <= ITS_DEV_TOLERANCE * std::fabs(next)) return next;
        w = next;
    }
    return 0.0;
}

double its_dev_4(double w0, int n) { return its_w_from_reference(customits, w0, true, n); }

double its_dev_8(double w0, int n) { return its_w_from_reference(customits, w0, false, n); }

double its_pt_resistance(double t, double, const void* co, double r0) {
    if (!within(t, -261.0, 965.0) || !co) return NO_RESISTANCE;
    const auto& k = *static_cast<const itscoeff*>(co);
    double tk = t + 273.15;
    double w;
    if (t < 0.01) {
        w = std::exp(horner(k.a, its_x_below(tk)));
        if (calc_table_type == TYPE_ITS_CUSTOM) w = its_dev_4(w, ITS_DEV_STEPS);
    } else {
        w = horner(k.c, its_x_above(tk));
        if (calc_table_type == TYPE_ITS_CUSTOM) w = its_dev_8(w, ITS_DEV_STEPS);
    }
    if (!within(w, 0.001, 4.29)) return NO_VALUE;
    return w * r0;
}

double its_pt_temperature(double r, double, const void* co, double r0) {
    double w = r / r0;
    if (!within(w, 0.001, 4.29) || !co) return NO_VALUE;
    const auto& k = *static_cast<const itscoeff*>(co);
    const bool custom = calc_table_type == TYPE_ITS_CUSTOM;
    const bool below = r < r0;
    if (custom) {
        w -= its_deviation(customits, w, below);
        if (!within(w, 0.001, 4.29)) return NO_VALUE;
    }
    if (below) {
        double x = (std::exp(std::log(w) / 6.0) - 0.65) / 0.35;
        return 273.16 * horner(k.b, x) - 273.15;
    }
    return horner(k.d, (w - 2.64) / 1.64);
}

namespace {

// dW/dT of the ITS-90 pair at t. With the custom deviations W solves
// W − dev(W) = Wr, so dW/dWr = 1 / (1 − dev′(W)).
double its_pt_slope(double t, const itscoeff& k, double r0) {
    const double tk = t + 273.15;
    const bool custom = calc_table_type == TYPE_ITS_CUSTOM;
    double dw;
    if (t < 0.01) {
        const double x = (std::log(tk / 273.16) + 1.5) / 1.5;
        const double w = std::exp(horner(k.a, x));
        dw = w * horner_slope(k.a, x) / (1.5 * tk);
        if (custom) dw /= 1.0 - its_deviation_slope(customits, its_dev_4(w, ITS_DEV_STEPS), true);
    } else {
        const double x = (tk - 754.15) / 481.0;
        dw = horner_slope(k.c, x) / 481.0;
        if (custom) dw /= 1.0 - its_deviation_slope(customits, its_dev_8(horner(k.c, x), ITS_DEV_STEPS), false);
    }
    return r0 * dw;
}

}  // namespace

double rtd_slope(fnptr resistance, double t, double tcr, const void* coeffs, double r0) {
    // Where the curve gives a resistance, each family's own derivative:
    // a difference quotient would straddle the pieces' joins and step past
    // the ends of the range.
    const double r = resistance ? resistance(t, tcr, coeffs, r0) : NO_RESISTANCE;
    if (!(r >= 0.0) || !std::isfinite(r)) return NO_RESISTANCE;
    double s = NO_RESISTANCE;
    if (resistance == pt_resistance) {
        s = pt_slope(t, *static_cast<const coeff*>(coeffs), r0);
    } else if (resistance == cu_resistance) {
        double x = 0;
        const cucoeff& k = cu_piece(t, &x);
        s = r0 * k.r1 * (k.a + 2.0 * k.b * x);
    } else if (resistance == nife_resistance) {
        const auto& set = *static_cast<const nifecoeff*>(coeffs);
        const coeff& k = t >= 0.0 ? set.pos : set.neg;
        s = r0 * (k.a + t * (2.0 * k.b + 3.0 * k.c * t));
    } else if (resistance == din_ni_resistance) {
        s = r0 * (DIN_NI_A + 2.0 * DIN_NI_B * t + 4.0 * DIN_NI_D * t * t * t);
    } else if (resistance == us_ni_resistance) {
        const nicoeff& k = us_ni_segment(t);
        s = r0 * (k.b + t * (2.0 * k.c + 3.0 * k.d * t));
    } else if (resistance == its_pt_resistance) {
        s = its_pt_slope(t, *static_cast<const itscoeff*>(coeffs), r0);
    }
    return std::isfinite(s) ? s : NO_RESISTANCE;
}

void assign_equation(int16_t type, double tcr, const void** coeffs, fnptr* rtd_temperature,
                     fnptr* rtd_resistance) {
    calc_table_type = type;
    switch (type) {
    case TYPE_PT:
        *coeffs = platinum_set(tcr);
        *rtd_temperature = pt_temperature;
        *rtd_resistance = pt_resistance;
        break;
    case TYPE_ITS:
    case TYPE_ITS_CUSTOM:
        *coeffs = &nomits;
        *rtd_temperature = its_pt_temperature;
        *rtd_resistance = its_pt_resistance;
        break;
    case TYPE_PT_CUSTOM:
        *coeffs = &custompt;
        *rtd_temperature = pt_temperature;
        *rtd_resistance = pt_resistance;
        break;
    case TYPE_CU:
        *coeffs = nullptr;
        *rtd_temperature = cu_temperature;
        *rtd_resistance = cu_resistance;
        break;
    case TYPE_NIFE:
        // No set rather than the previous table's record, which may be of
        // another shape: the pair then gives no values.
        *coeffs = nife_set(tcr);
        *rtd_temperature = nife_temperature;
        *rtd_resistance = nife_resistance;
        break;
    case TYPE_NI:
        *coeffs = nullptr;
        if (nickel_curve(tcr) == 1) {
            *rtd_temperature = din_ni_temperature;
            *rtd_resistance = din_ni_resistance;
        } else if (nickel_curve(tcr) == 2) {
            *rtd_temperature = us_ni_temperature;
            *rtd_resistance = us_ni_resistance;
        }
        break;
    case TYPE_H:
        *coeffs = &tcr262;
        *rtd_temperature = nife_temperature;
        *rtd_resistance = nife_resistance;
        break;
    default:
        break;
    }
}

bool curve_fits(int16_t type, double tcr) {
    switch (type) {
    case TYPE_PT:
    case TYPE_ITS:
    case TYPE_PT_CUSTOM:
    case TYPE_ITS_CUSTOM:
    case TYPE_H:
        return true;
    case TYPE_CU:
        return copper_tcr(tcr);
    case TYPE_NIFE:
        return nife_set(tcr) != nullptr;
    case TYPE_NI:
        return nickel_curve(tcr) != 0;
    default:
        return false;
    }
}

}  // namespace rtd
