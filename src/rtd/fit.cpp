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

// Least squares for the columns of a (n rows of m ≤ MAX_UNKNOWNS values)
// against y by Householder QR, each column scaled to unit length first.
// False when a column is all zero or the condition estimate ||R||·||R⁻¹||
// (Frobenius) of the scaled system passes FIT_MAX_CONDITION.
constexpr int MAX_UNKNOWNS = 4;
using lsq_row = std::array<double, MAX_UNKNOWNS>;

bool lsq(std::vector<lsq_row> a, std::vector<double> y, int m, lsq_row& p) {
    const size_t n = a.size();
    if (n < static_cast<size_t>(m)) return false;
    lsq_row norm{};
    for (const auto& row : a)
        for (int j = 0; j < m; ++j) norm[j] += row[j] * row[j];
    for (int j = 0; j < m; ++j) {
        norm[j] = std::sqrt(norm[j]);
        if (norm[j] == 0.0) return false;
        for (auto& row : a) row[j] /= norm[j];
    }
    std::vector<double> v(n);
    for (int j = 0; j < m; ++j) {
        const size_t jj = static_cast<size_t>(j);
        double len = 0.0;
        for (size_t i = jj; i < n; ++i) len += a[i][j] * a[i][j];
        len = std::sqrt(len);
        if (len == 0.0) return false;
        double alpha = a[jj][j] > 0.0 ? -len : len;
        std::fill(v.begin(), v.end(), 0.0);
        for (size_t i = jj; i < n; ++i) v[i] = a[i][j];
        v[jj] -= alpha;
        double vv = 0.0;
        for (size_t i = jj; i < n; ++i) vv += v[i] * v[i];
        if (vv == 0.0) continue;
        for (int k = j; k < m; ++k) {
            double d = 0.0;
            for (size_t i = jj; i < n; ++i) d += v[i] * a[i][k];
            d = 2.0 * d / vv;
            for (size_t i = jj; i < n; ++i) a[i][k] -= d * v[i];
        }
        double d = 0.0;
        for (size_t i = jj; i < n; ++i) d += v[i] * y[i];
        d = 2.0 * d / vv;
        for (size_t i = jj; i < n; ++i) y[i] -= d * v[i];
    }
    // R is upper triangular in the first m rows of a; its inverse by back
    // substitution.
    std::array<lsq_row, MAX_UNKNOWNS> inv{};
    double rf = 0.0, invf = 0.0;
    for (int j = m - 1; j >= 0; --j) {
        if (a[j][j] == 0.0) return false;
        inv[j][j] = 1.0 / a[j][j];
        for (int k = j + 1; k < m; ++k) {
            double d = 0.0;
            for (int q = j + 1; q <= k; ++q) d += a[j][q] * inv[q][k];
            inv[j][k] = -d / a[j][j];
        }
    }
    for (int j = 0; j < m; ++j)
        for (int k = j; k < m; ++k) {
            rf += a[j][k] * a[j][k];
            invf += inv[j][k] * inv[j][k];
        }
    double cond = std::sqrt(rf) * std::sqrt(invf);
    if (!(cond <= FIT_MAX_CONDITION)) return false;
    for (int j = m - 1; j >= 0; --j) {
        double d = y[j];
        for (int k = j + 1; k < m; ++k) d -= a[j][k] * p[k];
        p[j] = d / a[j][j];
    }
    for (int j = 0; j < m; ++j) p[j] /= norm[j];
    return true;
}

// Least squares for p0 + p1·t + p2·t² on the columns 1, t/s, (t/s)², s the
// largest |t|.
bool quadratic_lsq(const std::vector<fit_point>& pts, std::array<double, QUAD>& p) {
    double s = 0.0;
    for (const auto& q : pts) s = std::max(s, std::fabs(q.t));
    if (s == 0.0) s = 1.0;
    std::vector<lsq_row> a;
    std::vector<double> y;
    for (const auto& q : pts) {
        double x = q.t / s;
        a.push_back({1.0, x, x * x, 0.0});
        y.push_back(q.r);
    }
    lsq_row z{};
    if (!lsq(std::move(a), std::move(y), QUAD, z)) return false;
    double scale = 1.0;
    for (int j = 0; j < QUAD; ++j) {
        p[j] = z[j] / scale;
        scale *= s;
    }
    return true;
}

}  // namespace

callendar callendar_from_cvd(const coeff& k) {
    double alpha = k.a + 100.0 * k.b;
    // + 0.0: a set without C has β = 0, never the −0 a sign flip makes.
    return {alpha, -k.b * 1e4 / alpha + 0.0, -k.c * 1e8 / alpha + 0.0};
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

namespace rtd {

namespace {

struct model_entry {
    fit_model model;
    const char* name;
    its_subrange sub;  // number 0 for cvd
};

constexpr model_entry MODELS[] = {
    {fit_model::cvd, "cvd", {0, CVD_FIT_MIN_C, CVD_FIT_MAX_C, 0, {}}},
    {fit_model::its90_4, "its90-4", {4, -189.3442, 0.01, 2, {"a4", "b4", nullptr}}},
    {fit_model::its90_7, "its90-7", {7, 0.0, 660.323, 3, {"a7", "b7", "c7"}}},
    {fit_model::its90_8, "its90-8", {8, 0.0, 419.527, 2, {"a8", "b8", nullptr}}},
};

const model_entry& entry_of(fit_model m) {
    for (const model_entry& e : MODELS)
        if (e.model == m) return e;
    return MODELS[0];
}

// Gauss-Newton steps stop when a step moves no W by more than this (W is
// 0.2 … 4 here, so this is a few units in its last place).
constexpr double W_STEP_DONE = 2e-15;
constexpr int MAX_STEPS = 40;

// The deviation terms of a subrange at W: (W−1), then (W−1)·ln W below
// 0.01 °C or (W−1)², (W−1)³ above.
lsq_row deviation_terms(double w, bool below) {
    double d = w - 1.0;
    return {d, below ? d * std::log(w) : d * d, d * d * d, 0.0};
}

std::string subrange_text(const its_subrange& s) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "subrange %d (%g to %g °C)", s.number, s.t_min, s.t_max);
    return buf;
}

}  // namespace

bool parse_fit_model(std::string_view name, fit_model& m) {
    for (const model_entry& e : MODELS)
        if (name == e.name) {
            m = e.model;
            return true;
        }
    return false;
}

const char* fit_model_name(fit_model m) { return entry_of(m).name; }

std::string fit_model_names() {
    std::string s;
    for (const model_entry& e : MODELS) s += (s.empty() ? "" : "|") + std::string(e.name);
    return s;
}

const its_subrange* subrange_of(fit_model m) {
    const model_entry& e = entry_of(m);
    return e.sub.number ? &e.sub : nullptr;
}

custitscoeff deviation_set(const its_fit& f) {
    custitscoeff k{0.0, 0.0, 0.0, 0.0};
    const its_subrange* s = subrange_of(f.model);
    if (s && s->number == 4) {
        k.a4 = f.coef[0];
        k.b4 = f.coef[1];
    } else if (s) {
        k.a8 = f.coef[0];
        k.b8 = f.coef[1];
        k.c = s->terms > 2 ? f.coef[2] : 0.0;
        k.subrange = static_cast<int16_t>(s->number);
    }
    return k;
}

std::string fit_its90(fit_model m, const std::vector<fit_point>& points, double r_tpw, its_fit& out) {
    const its_subrange* sub = subrange_of(m);
    if (!sub) return "not an ITS-90 model";
    if (!(r_tpw >= 0.0) || !std::isfinite(r_tpw)) return "R(0.01 °C) must be above 0 ohms";
    const bool below = sub->number == 4;
    const bool fitted = r_tpw == 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& q = points[i];
        if (!(q.t >= sub->t_min && q.t <= sub->t_max))
            return at_text(("a point lies outside " + subrange_text(*sub) + ":").c_str(), q.t);
        if (!(q.r > 0.0) || !std::isfinite(q.r))
            return at_text("a resistance must be above 0 ohms: the point at", q.t);
        for (size_t j = 0; j < i; ++j)
            if (points[j].t == q.t) return at_text("two points at the same temperature:", q.t);
    }
    const int terms = sub->terms;
    const int unknowns = terms + (fitted ? 1 : 0);
    if (points.size() < static_cast<size_t>(unknowns))
        return "too few points: " + subrange_text(*sub) + " needs at least " + std::to_string(unknowns) +
               (fitted ? " when R(0.01 °C) is fitted too" : "");

    // Unknowns u = 1/R(0.01 °C) (when fitted) and the coefficients; the
    // residual of a point is W − W_r − ΔW(W) with W = u·R.
    std::vector<double> wr;
    for (const auto& q : points) wr.push_back(its_reference(q.t));
    double u = 1.0 / r_tpw;
    if (fitted) {
        double num = 0.0, den = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            num += wr[i] * points[i].r;
            den += points[i].r * points[i].r;
        }
        u = num / den;
    }
    its_fit f{};
    f.model = m;
    f.r_tpw_fitted = fitted;
    bool settled = false;
    for (int step = 0; step < MAX_STEPS && !settled; ++step) {
        const custitscoeff k = deviation_set(f);
        std::vector<lsq_row> jac;
        std::vector<double> rhs;
        for (size_t i = 0; i < points.size(); ++i) {
            double w = u * points[i].r;
            if (!(w > 0.0)) return "the points give no positive R(0.01 °C)";
            lsq_row g = deviation_terms(w, below);
            lsq_row row{};
            int col = 0;
            for (int j = 0; j < terms; ++j) row[col++] = g[j];
            if (fitted) row[col] = -points[i].r * (1.0 - its_deviation_slope(k, w, below));
            jac.push_back(row);
            rhs.push_back(w - wr[i] - its_deviation(k, w, below));
        }
        lsq_row d{};
        if (!lsq(jac, rhs, unknowns, d))
            return "the points are too close together to fit " + subrange_text(*sub) + " reliably";
        double moved = 0.0;
        for (size_t i = 0; i < jac.size(); ++i) {
            double s = 0.0;
            for (int j = 0; j < unknowns; ++j) s += jac[i][j] * d[j];
            moved = std::max(moved, std::fabs(s));
        }
        for (int j = 0; j < terms; ++j) f.coef[j] += d[j];
        if (fitted) u += d[terms];
        settled = !fitted || moved <= W_STEP_DONE;
    }
    if (!settled || !(u > 0.0) || !std::isfinite(u))
        return "the fit does not settle: the points do not follow the curve of " + subrange_text(*sub);
    f.r_tpw = fitted ? 1.0 / u : r_tpw;

    const custitscoeff k = deviation_set(f);
    double ss_c = 0.0, ss_ohm = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& q = points[i];
        double w = its_w_from_reference(k, wr[i], below, ITS_DEV_STEPS);
        double slope = f.r_tpw * its_reference_slope(q.t) / (1.0 - its_deviation_slope(k, w, below));
        if (!(w > 0.0) || !(slope > 0.0))
            return at_text("the fitted curve does not rise with temperature at", q.t);
        double ohm = q.r - f.r_tpw * w;
        fit_residual res{q.t, q.r, ohm, ohm / slope};
        f.max_residual_c = std::max(f.max_residual_c, std::fabs(res.c));
        ss_c += res.c * res.c;
        ss_ohm += ohm * ohm;
        f.points.push_back(res);
    }
    if (points.size() > static_cast<size_t>(unknowns)) {
        double dof = static_cast<double>(points.size() - static_cast<size_t>(unknowns));
        f.std_residual_c = std::sqrt(ss_c / dof);
        f.std_residual_ohm = std::sqrt(ss_ohm / dof);
    }
    out = std::move(f);
    return "";
}

std::string fit_points(fit_model m, const std::vector<fit_point>& points, double r_tpw, fit_result& out) {
    fit_result r{};
    r.model = m;
    std::string why = m == fit_model::cvd ? fit_cvd(points, r.cvd) : fit_its90(m, points, r_tpw, r.its);
    if (why.empty()) out = std::move(r);
    return why;
}

}  // namespace rtd
