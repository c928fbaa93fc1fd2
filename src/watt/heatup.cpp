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
    for (int i = 0; i < 200 && std::fabs(hi - lo) > 1e-9 * (1 + std::fabs(lo)); ++i) {
        const double mid = (lo + hi) / 2;
        (excess(mid) * dir > 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// One model's solution: the steps' ends with the slope there, read
// between them by cubic Hermite interpolation, which matches the
// integrator's order closely enough for curves and crossings.
class trajectory {
public:
    trajectory(const rate& f, double y0, double fixed_step, double scale)
        : f_(f), fixed_(fixed_step), tol_(1e-7 * std::max(1.0, scale)) {
        nodes_.push_back({0, y0, f_(y0)});
    }

    double end() const { return nodes_.back().t; }
    int steps() const { return static_cast<int>(nodes_.size()) - 1; }

    // Integrates on until time t is covered; false at the step guard.
    bool advance_to(double t, double h0) {
        if (h_ == 0) h_ = h0;
        while (end() < t) {
            if (steps() >= MAX_STEPS) return false;
            step();
        }
        return true;
    }

    // Integrates on until the body crosses y (from the side it starts),
    // giving the time; none at the step guard.
    std::optional<double> crossing(double y, double h0) {
        const bool up = y >= nodes_.front().y;
        if (h_ == 0) h_ = h0;
        size_t i = 0;
        for (;;) {
            for (; i + 1 < nodes_.size(); ++i)
                if (up ? nodes_[i + 1].y >= y : nodes_[i + 1].y <= y) return inside(i, y, up);
            if (steps() >= MAX_STEPS) return std::nullopt;
            step();
        }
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

    // The time within step i where the interpolant meets y, by bisection
    // (it is monotone where the solution is).
    double inside(size_t i, double y, bool up) const {
        const node &a = nodes_[i], &b = nodes_[i + 1];
        double lo = a.t, hi = b.t;
        for (int k = 0; k < 100 && hi - lo > 1e-12 * hi; ++k) {
            const double mid = (lo + hi) / 2;
            const double v = hermite(a, b, mid);
            ((up ? v < y : v > y) ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }

    double rk4(double y, double k1, double h) const {
        const double k2 = f_(y + h / 2 * k1);
        const double k3 = f_(y + h / 2 * k2);
        const double k4 = f_(y + h * k3);
        return y + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    }

    // One accepted step. Controlled: a full step against two half steps
    // (their difference estimates the error), the better result extrapolated.
    void step() {
        const node& n = nodes_.back();
        if (fixed_ > 0) {
            const double y = rk4(n.y, n.dy, fixed_);
            nodes_.push_back({n.t + fixed_, y, f_(y)});
            return;
        }
        for (;;) {
            const double h = h_;
            const double full = rk4(n.y, n.dy, h);
            const double half = rk4(n.y, n.dy, h / 2);
            const double two = rk4(half, f_(half), h / 2);
            const double err = std::fabs(two - full) / 15;
            const double grow = err > 0 ? 0.9 * std::pow(tol_ / err, 0.2) : 4;
            h_ = h * std::clamp(grow, 0.2, 4.0);
            if (err <= tol_ || h < 1e-12 * (1 + n.t)) {
                const double y = two + (two - full) / 15;
                nodes_.push_back({n.t + h, y, f_(y)});
                return;
            }
        }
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
        if (p.ti >= p.tf)
            r.time_to_final = 0;
        else if (!r.steady || *r.steady > p.tf)
            r.time_to_final = paths[k].crossing(p.tf, first);
        if (r.time_to_final) needed = std::max(needed, *r.time_to_final);
    }
    bool any_reaches = runs[0].outcome.reaches_final() || runs[1].outcome.reaches_final();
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
