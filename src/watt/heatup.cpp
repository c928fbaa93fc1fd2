#include "watt/heatup.h"

#include <algorithm>
#include <cmath>

#include "watt/calc.h"

namespace watt {

namespace {

constexpr double ABSOLUTE_ZERO = -460;  // °F, as the formulas take it
constexpr double HOTTEST = 1e5;         // °F: no steady temperature is looked for above
constexpr int MAX_STEPS = 200000;       // per model: a guard, never reached by a sound worksheet

bool is_value(double v) { return v != BLANK && v != NOT_USED; }

// A loss column whose heat was typed, or whose formula lacks an input,
// loses in proportion to its own rise over ambient, or the worksheet's
// when it has none, or as it stands.
double scaled_loss(const col& c, const heatup_problem& p, double t) {
    const double heat = c.vars[ROW_HEAT];
    const double ta = c.vars[ROW_AMB], tf = c.vars[ROW_TF];
    if (is_value(ta) && is_value(tf) && tf - ta > POSITIVE_MIN) return heat * (t - ta) / (tf - ta);
    if (p.tf - p.ta > POSITIVE_MIN) return heat * (t - p.ta) / (p.tf - p.ta);
    return heat;
}

double column_losses(const heatup_problem& p, double t) {
    double sum = 0;
    for (const col& c : p.losses) {
        double l = c.autocalc != 0 ? loss_at(c, t) : std::nan("");
        if (!std::isfinite(l)) l = scaled_loss(c, p, t);
        sum += l;
    }
    return sum;
}

// dT/dt in °F per hour.
struct rate {
    const heatup_problem& p;
    loss_model m;
    double operator()(double t) const {
        return (p.power - losses_at(p, m, t)) * BTUH_PER_WATT / p.thermal_mass;
    }
};

// Where P = L(T), looked for from ti in the direction the body moves.
std::optional<double> steady_of(const heatup_problem& p, loss_model m) {
    if (m == loss_model::linear) {
        if (!(p.hw > 0)) return std::nullopt;
        return p.ta + p.power / p.hw;
    }
    auto excess = [&](double t) { return p.power - losses_at(p, m, t); };
    const double e0 = excess(p.ti);
    if (e0 == 0) return p.ti;
    const double dir = e0 > 0 ? 1 : -1;
    double lo = p.ti, hi = p.ti;
    for (double step = 1;; step *= 2) {
        hi = lo + dir * step;
        if (hi > HOTTEST || hi < ABSOLUTE_ZERO) {
            hi = dir > 0 ? HOTTEST : ABSOLUTE_ZERO;
            if (excess(hi) * dir > 0) return std::nullopt;
            break;
        }
        if (excess(hi) * dir <= 0) break;
        lo = hi;
    }
    // To the last bit: the time to the final temperature hangs on the
    // distance between the two when they are close.
    for (int i = 0; i < 2000; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) break;
        (excess(mid) * dir > 0 ? lo : hi) = mid;
    }
    return lo;
}

// Adaptive Simpson of f, which must stay finite and positive. A jump in f
// (convection turning turbulent) keeps one interval from settling, so the
// refinement has a budget of evaluations as well as a depth.
template <class F>
class quadrature {
public:
    explicit quadrature(const F& f) : f_(f) {}

    std::optional<double> over(double a, double b) {
        const double m = (a + b) / 2;
        const double fa = f(a), fm = f(m), fb = f(b);
        const double whole = (b - a) / 6 * (fa + 4 * fm + fb);
        double sum = 0;
        if (!sound_ || !part(a, fa, m, fm, b, fb, whole, 1e-10 * std::fabs(whole), 40, sum)) return std::nullopt;
        return sum;
    }

private:
    double f(double x) {
        const double v = f_(x);
        ++evaluations_;
        if (!(v > 0) || !std::isfinite(v)) sound_ = false;
        return v;
    }

    bool part(double a, double fa, double m, double fm, double b, double fb, double whole, double tol, int depth,
              double& sum) {
        const double lm = (a + m) / 2, rm = (m + b) / 2;
        const double flm = f(lm), frm = f(rm);
        if (!sound_) return false;
        const double left = (m - a) / 6 * (fa + 4 * flm + fm);
        const double right = (b - m) / 6 * (fm + 4 * frm + fb);
        const double diff = left + right - whole;
        if (depth <= 0 || evaluations_ > 20000 || std::fabs(diff) <= 15 * tol) {
            sum += left + right + diff / 15;
            return true;
        }
        return part(a, fa, lm, flm, m, fm, left, tol / 2, depth - 1, sum) &&
               part(m, fm, rm, frm, b, fb, right, tol / 2, depth - 1, sum);
    }

    const F& f_;
    int evaluations_ = 0;
    bool sound_ = true;
};

template <class F>
std::optional<double> integral(const F& f, double a, double b) {
    return quadrature<F>(f).over(a, b);
}

// The time from ti to tf, hours: t = ∫ m·c dT / (P - L(T)). Towards a
// steady temperature the integrand grows without bound, so it is taken
// over u = ln((T∞ - ti)/(T∞ - T)), where it tends to the time constant:
// exact for the linear model and smooth for the columns. None when the
// body stalls on the way.
std::optional<double> time_to(const heatup_problem& p, loss_model m, std::optional<double> steady) {
    if (p.ti >= p.tf) return 0.0;
    const double k = p.thermal_mass / BTUH_PER_WATT;
    if (!steady) return integral([&](double t) { return k / (p.power - losses_at(p, m, t)); }, p.ti, p.tf);
    const double top = *steady;
    if (top <= p.tf) return std::nullopt;
    const double rise = top - p.ti;
    auto per_u = [&](double u) {
        const double gap = rise * std::exp(-u);
        const double excess = p.power - losses_at(p, m, top - gap);
        return k * gap / excess;
    };
    return integral(per_u, 0.0, std::log(rise / (top - p.tf)));
}

// One model's solution by RK4 with step control: the steps' ends with the
// slope there, read between them by cubic Hermite interpolation, so a
// curve of any number of samples costs the steps the solution needs.
class trajectory {
public:
    trajectory(const rate& f, double y0, double fixed_step, double scale)
        : f_(f), fixed_(fixed_step), tol_(1e-8 * std::max(1.0, scale)) {
        nodes_.push_back({0, y0, f_(y0)});
    }

    double end() const { return nodes_.back().t; }
    int steps() const { return static_cast<int>(nodes_.size()) - 1; }

    // Integrates on until time t is covered; false at the step guard or
    // where the slope stops being a number (then the curve ends there).
    bool advance_to(double t, double h0) {
        if (h_ == 0) h_ = h0;
        while (end() < t) {
            if (steps() >= MAX_STEPS || !step()) return false;
        }
        return true;
    }

    double at(double t) const {
        if (t <= 0) return nodes_.front().y;
        auto it = std::lower_bound(nodes_.begin(), nodes_.end(), t, [](const node& n, double v) { return n.t < v; });
        if (it == nodes_.end()) return nodes_.back().y;
        if (it == nodes_.begin()) return it->y;
        return hermite(*(it - 1), *it, t);
    }

private:
    struct node {
        double t, y, dy;
    };

    static double hermite(const node& a, const node& b, double t) {
        const double h = b.t - a.t;
        const double s = (t - a.t) / h;
        const double s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a.y + (s3 - 2 * s2 + s) * h * a.dy + (-2 * s3 + 3 * s2) * b.y +
               (s3 - s2) * h * b.dy;
    }

    double rk4(double y, double k1, double h) const {
        const double k2 = f_(y + h / 2 * k1);
        const double k3 = f_(y + h / 2 * k2);
        const double k4 = f_(y + h * k3);
        return y + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }

    // One accepted step. Controlled: a full step against two half steps
    // (their difference estimates the error), the better result extrapolated.
    bool step() {
        const node n = nodes_.back();
        if (fixed_ > 0) return take({n.t + fixed_, rk4(n.y, n.dy, fixed_), 0});
        for (;;) {
            const double h = h_;
            const double full = rk4(n.y, n.dy, h);
            const double half = rk4(n.y, n.dy, h / 2);
            const double two = rk4(half, f_(half), h / 2);
            const double err = std::fabs(two - full) / 15;
            if (!std::isfinite(err)) return false;
            const double grow = err > 0 ? 0.9 * std::pow(tol_ / err, 0.2) : 4;
            h_ = h * std::clamp(grow, 0.2, 4.0);
            if (err <= tol_ || h < 1e-12 * (1 + n.t)) return take({n.t + h, two + (two - full) / 15, 0});
        }
    }

    bool take(node n) {
        n.dy = f_(n.y);
        if (!std::isfinite(n.y) || !std::isfinite(n.dy)) return false;
        nodes_.push_back(n);
        return true;
    }

    rate f_;
    double fixed_;
    double tol_;
    double h_ = 0;
    std::vector<node> nodes_;
};

// The time constant of a model near where it settles, hours.
double time_constant(const heatup_problem& p, loss_model m, std::optional<double> steady) {
    const double t = steady ? *steady : p.tf;
    const double d = 0.01 * (1 + std::fabs(t));
    const double slope = (losses_at(p, m, t + d) - losses_at(p, m, t - d)) / (2 * d);  // W/°F
    if (!(slope > 0) || !std::isfinite(slope)) return 0;
    return p.thermal_mass / (BTUH_PER_WATT * slope);
}

struct model_run {
    heatup_outcome outcome;
    double tau;
};

}  // namespace

std::optional<heatup_problem> heatup_problem_of(const col* columns, int n, double power, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!(power > 0) || !std::isfinite(power)) return refuse("The installed power must be more than 0 watts.");
    const warmup_terms w = warmup_terms_of(columns, n);
    if (!(w.thermal_mass > 0) || !std::isfinite(w.thermal_mass))
        return refuse("No warmup column with a heat and a temperature rise: nothing to heat up.");
    heatup_problem p{power, w.ta, w.ti, w.tf, w.time, w.thermal_mass, w.hw, {}};
    for (int i = 0; i < n; ++i) {
        const col& c = columns[i];
        const bool loss = c.type == TYPE_CONVECTION || c.type == TYPE_CONDUCTION || c.type == TYPE_RADIATION;
        if (loss && c.vars[ROW_HEAT] > POSITIVE_MIN) p.losses.push_back(c);
    }
    return p;
}

double losses_at(const heatup_problem& p, loss_model m, double t) {
    if (m == loss_model::linear) return p.hw * (t - p.ta);
    return column_losses(p, t);
}

double default_span(const heatup_problem& p) {
    return heatup(p, {.samples = 2, .span = 0, .fixed_step = 0}).span;
}

heatup_curve heatup(const heatup_problem& p, const heatup_options& o) {
    heatup_curve out{};
    const double scale = std::fabs(p.tf - p.ti) + std::fabs(p.ti - p.ta);
    const double first = std::max(p.time, 1e-6) / 1000;  // first step tried, hours
    const rate rates[2] = {{p, loss_model::linear}, {p, loss_model::columns}};
    trajectory paths[2] = {{rates[0], p.ti, o.fixed_step, scale}, {rates[1], p.ti, o.fixed_step, scale}};
    model_run runs[2];
    double needed = std::max(p.time, 0.0);
    double tau = 0;
    for (int k = 0; k < 2; ++k) {
        const loss_model m = k == 0 ? loss_model::linear : loss_model::columns;
        heatup_outcome& r = runs[k].outcome;
        r.steady = steady_of(p, m);
        runs[k].tau = time_constant(p, m, r.steady);
        tau = std::max(tau, runs[k].tau);
        r.time_to_final = time_to(p, m, r.steady);
        if (r.time_to_final) needed = std::max(needed, *r.time_to_final);
    }
    // A body that starts at the final temperature shows how it settles.
    auto rises_to_final = [](const heatup_outcome& r) { return r.time_to_final && *r.time_to_final > 0; };
    const bool any_reaches = rises_to_final(runs[0].outcome) || rises_to_final(runs[1].outcome);
    double span = o.span;
    if (!(span > 0)) {
        span = 2 * needed;
        if (!any_reaches && tau > 0) span = std::max(span, 5 * tau);
        if (!(span > 0)) span = 1;
    }
    out.span = span;
    for (int k = 0; k < 2; ++k) {
        paths[k].advance_to(std::max(span, p.time), first);
        runs[k].outcome.at_warmup_time = paths[k].at(p.time);
        out.steps += paths[k].steps();
    }
    out.linear = runs[0].outcome;
    out.columns = runs[1].outcome;
    const int n = std::max(o.samples, 2);
    out.samples.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = span * i / (n - 1);
        out.samples.push_back({t, paths[0].at(t), paths[1].at(t)});
    }
    return out;
}

}  // namespace watt
