#include "rtd/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "rtd/calc.h"

namespace rtd {

namespace {

constexpr int QUAD = 3;  // unknowns of the quadratic part: R0, R0·A, R0·B

// The C term's reach t³(t − 100) below which the points cannot carry C
// above rounding (about −2 °C).
constexpr double MIN_C_REACH = 1e3;

std::string at_text(const char* what, double t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %g °C", what, t);
    return buf;
}

// Least squares for p0 + p1·t + p2·t² by Householder QR on the columns
// 1, t/s, (t/s)², each scaled to unit length, s the largest |t|. False when
// the condition estimate ||R||·||R⁻¹|| (Frobenius) passes the limit.
bool quadratic_lsq(const std::vector<fit_point>& pts, std::array<double, QUAD>& p) {
    const size_t n = pts.size();
    double s = 0.0;
    for (const auto& q : pts) s = std::max(s, std::fabs(q.t));
    if (s == 0.0) s = 1.0;
    std::vector<std::array<double, QUAD>> a(n);
    std::vector<double> y(n);
    std::array<double, QUAD> norm{};
    for (size_t i = 0; i < n; ++i) {
        double x = pts[i].t / s;
        a[i] = {1.0, x, x * x};
        y[i] = pts[i].r;
        for (int j = 0; j < QUAD; ++j) norm[j] += a[i][j] * a[i][j];
    }
    for (int j = 0; j < QUAD; ++j) {
        norm[j] = std::sqrt(norm[j]);
        if (norm[j] == 0.0) return false;
        for (auto& row : a) row[j] /= norm[j];
    }
    for (int j = 0; j < QUAD; ++j) {
        double len = 0.0;
        for (size_t i = j; i < n; ++i) len += a[i][j] * a[i][j];
        len = std::sqrt(len);
        if (len == 0.0) return false;
        double alpha = a[j][j] > 0.0 ? -len : len;
        std::vector<double> v(n, 0.0);
        for (size_t i = j; i < n; ++i) v[i] = a[i][j];
        v[j] -= alpha;
        double vv = 0.0;
        for (size_t i = j; i < n; ++i) vv += v[i] * v[i];
        if (vv == 0.0) continue;
        for (int k = j; k < QUAD; ++k) {
            double d = 0.0;
            for (size_t i = j; i < n; ++i) d += v[i] * a[i][k];
            d = 2.0 * d / vv;
            for (size_t i = j; i < n; ++i) a[i][k] -= d * v[i];
        }
        double d = 0.0;
        for (size_t i = j; i < n; ++i) d += v[i] * y[i];
        d = 2.0 * d / vv;
        for (size_t i = j; i < n; ++i) y[i] -= d * v[i];
    }
    // R is upper triangular in a[0..2]; its inverse by back substitution.
    std::array<std::array<double, QUAD>, QUAD> inv{};
    double rf = 0.0, invf = 0.0;
    for (int j = QUAD - 1; j >= 0; --j) {
        if (a[j][j] == 0.0) return false;
        inv[j][j] = 1.0 / a[j][j];
        for (int k = j + 1; k < QUAD; ++k) {
            double d = 0.0;
            for (int m = j + 1; m <= k; ++m) d += a[j][m] * inv[m][k];
            inv[j][k] = -d / a[j][j];
        }
    }
    for (int j = 0; j < QUAD; ++j)
        for (int k = j; k < QUAD; ++k) {
            rf += a[j][k] * a[j][k];
            invf += inv[j][k] * inv[j][k];
        }
    double cond = std::sqrt(rf) * std::sqrt(invf);
    if (!(cond <= FIT_MAX_CONDITION)) return false;
    std::array<double, QUAD> z{};
    for (int j = QUAD - 1; j >= 0; --j) {
        double d = y[j];
        for (int k = j + 1; k < QUAD; ++k) d -= a[j][k] * z[k];
        z[j] = d / a[j][j];
    }
    double scale = 1.0;
    for (int j = 0; j < QUAD; ++j) {
        p[j] = z[j] / norm[j] / scale;
        scale *= s;
    }
    return true;
}

}  // namespace

callendar callendar_from_cvd(const coeff& k) {
    double alpha = k.a + 100.0 * k.b;
    return {alpha, -k.b * 1e4 / alpha, -k.c * 1e8 / alpha};
}

coeff cvd_from_callendar(const callendar& c) {
    return {c.alpha * (1.0 + c.delta / 100.0), -c.alpha * c.delta * 1e-4, -c.alpha * c.beta * 1e-8};
}

std::string fit_cvd(const std::vector<fit_point>& points, cvd_fit& out) {
    std::vector<fit_point> above, below;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& q = points[i];
        if (!(q.t >= CVD_FIT_MIN_C && q.t <= CVD_FIT_MAX_C))
            return at_text("a point lies outside the fitting range -200 to 850 °C:", q.t);
        if (!(q.r > 0.0) || !std::isfinite(q.r))
            return at_text("a resistance must be above 0 ohms: the point at", q.t);
        for (size_t j = 0; j < i; ++j)
            if (points[j].t == q.t) return at_text("two points at the same temperature:", q.t);
        (q.t >= 0.0 ? above : below).push_back(q);
    }
    if (above.size() < QUAD)
        return below.empty() ? "too few points: the fit needs at least 3"
                             : "too few points: the fit needs at least 3 at or above 0 °C and one below";
    std::array<double, QUAD> p{};
    if (!quadratic_lsq(above, p))
        return "the points at or above 0 °C are too close together to fit R0, A and B reliably";
    cvd_fit f{};
    f.r0 = p[0];
    if (!(f.r0 > 0.0)) return "the points give no positive R0";
    f.k = {p[1] / f.r0, p[2] / f.r0, 0.0};
    if (!below.empty()) {
        // R − R0(1 + At + Bt²) = R0·C·t³(t − 100), one unknown.
        double sxy = 0.0, sxx = 0.0, reach = 0.0;
        for (const auto& q : below) {
            double x = q.t * q.t * q.t * (q.t - 100.0);
            double y = q.r - f.r0 * (1.0 + f.k.a * q.t + f.k.b * q.t * q.t);
            reach = std::max(reach, std::fabs(x));
            sxy += x * y;
            sxx += x * x;
        }
        if (reach < MIN_C_REACH) return "the points below 0 °C are too close to 0 °C to fit C reliably";
        f.k.c = sxy / sxx / f.r0;
    }
    double ss_c = 0.0, ss_ohm = 0.0;
    for (const auto& q : points) {
        double slope = pt_slope(q.t, f.k, f.r0);
        if (!(slope > 0.0)) return at_text("the fitted curve does not rise with temperature at", q.t);
        double ohm = q.r - pt_resistance(q.t, 0.0, &f.k, f.r0);
        fit_residual res{q.t, q.r, ohm, ohm / slope};
        f.max_residual_c = std::max(f.max_residual_c, std::fabs(res.c));
        ss_c += res.c * res.c;
        ss_ohm += ohm * ohm;
        f.points.push_back(res);
    }
    size_t unknowns = QUAD + (below.empty() ? 0 : 1);
    if (points.size() > unknowns) {
        double dof = static_cast<double>(points.size() - unknowns);
        f.std_residual_c = std::sqrt(ss_c / dof);
        f.std_residual_ohm = std::sqrt(ss_ohm / dof);
    }
    f.cal = callendar_from_cvd(f.k);
    out = std::move(f);
    return "";
}

}  // namespace rtd
