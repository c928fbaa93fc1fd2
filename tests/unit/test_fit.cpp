#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "rtd/calc.h"
#include "rtd/fit.h"

using namespace rtd;

namespace {

const coeff IEC = {3.9083e-3, -5.775e-7, -4.183e-12};

std::vector<fit_point> from_curve(std::initializer_list<double> temps, const coeff& k = IEC, double r0 = 100.0) {
    std::vector<fit_point> pts;
    for (double t : temps) pts.push_back({t, pt_resistance(t, 0.0, &k, r0)});
    return pts;
}

void expect_rel(double got, double want, double rel) { EXPECT_NEAR(got, want, std::fabs(want) * rel) << want; }

}  // namespace

TEST(FitCvd, RecoversTheStandardCoefficientsFromItsOwnCurve) {
    struct Case {
        std::initializer_list<double> temps;
        bool below;
    };
    for (const Case& c : {Case{{0.0, 100.0, 200.0}, false}, Case{{0.0, 150.0, 420.0, 660.0, 850.0}, false},
                          Case{{0.0, 100.0, 200.0, -100.0}, true},
                          Case{{-200.0, -80.0, -40.0, 0.0, 0.01, 232.0, 419.5, 850.0}, true}}) {
        cvd_fit f{};
        ASSERT_EQ(fit_cvd(from_curve(c.temps), f), "");
        expect_rel(f.r0, 100.0, 1e-9);
        expect_rel(f.k.a, IEC.a, 1e-9);
        expect_rel(f.k.b, IEC.b, 1e-9);
        if (c.below)
            expect_rel(f.k.c, IEC.c, 1e-9);
        else
            EXPECT_EQ(f.k.c, 0.0);
        EXPECT_LT(f.max_residual_c, 1e-9);
        EXPECT_EQ(f.points.size(), c.temps.size());
    }
    // A printed table's 3-decimal values: exact through all four points,
    // the coefficients as near the standard ones as the rounding allows.
    cvd_fit f{};
    ASSERT_EQ(fit_cvd({{0.0, 100.000}, {100.0, 138.506}, {200.0, 175.856}, {-100.0, 60.256}}, f), "");
    expect_rel(f.r0, 100.0, 1e-12);
    expect_rel(f.k.a, IEC.a, 1e-4);
    expect_rel(f.k.b, IEC.b, 1e-2);
    expect_rel(f.k.c, IEC.c, 5e-2);
    EXPECT_LT(f.max_residual_c, 1e-9);
    EXPECT_EQ(f.std_residual_c, 0.0);

    // The Callendar form of the standard set: α 0.00385055, δ 1.49978, β 0.108634.
    callendar cal = callendar_from_cvd(IEC);
    expect_rel(cal.alpha, 0.00385055, 1e-12);
    expect_rel(cal.delta, 1.4997857448935865, 1e-12);
    expect_rel(cal.beta, 0.10863383153056058, 1e-12);
    expect_rel(cal.alpha * (1.0 + cal.delta / 100.0), IEC.a, 1e-12);
    expect_rel(-cal.alpha * cal.delta * 1e-4, IEC.b, 1e-12);
    expect_rel(-cal.alpha * cal.beta * 1e-8, IEC.c, 1e-12);
}

TEST(FitCvd, NoisyPointsGiveTheLeastSquaresAnswerAndItsResiduals) {
    // Above 0 °C only: compare with the normal equations solved by Cramer's rule.
    std::vector<fit_point> pts = from_curve({0.0, 50.0, 100.0, 200.0, 300.0, 400.0});
    const double noise[] = {0.004, -0.003, 0.001, -0.005, 0.006, -0.002};
    for (size_t i = 0; i < pts.size(); ++i) pts[i].r += noise[i];
    double s[5] = {}, sy[3] = {};
    for (const auto& q : pts)
        for (int k = 0; k < 5; ++k) {
            s[k] += std::pow(q.t, k);
            if (k < 3) sy[k] += q.r * std::pow(q.t, k);
        }
    auto det = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double n[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    double d = det(n), p[3];
    for (int j = 0; j < 3; ++j) {
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[r][c] = c == j ? sy[r] : n[r][c];
        p[j] = det(m) / d;
    }
    cvd_fit f{};
    ASSERT_EQ(fit_cvd(pts, f), "");
    expect_rel(f.r0, p[0], 1e-8);
    expect_rel(f.k.a, p[1] / p[0], 1e-6);
    expect_rel(f.k.b, p[2] / p[0], 1e-6);
    double sum = 0.0, ss = 0.0, worst = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto& r = f.points[i];
        double fitted = p[0] + p[1] * pts[i].t + p[2] * pts[i].t * pts[i].t;
        EXPECT_NEAR(r.ohm, pts[i].r - fitted, 1e-9);
        EXPECT_NEAR(r.c, r.ohm / pt_slope(pts[i].t, f.k, f.r0), 1e-12);
        sum += r.ohm;
        ss += r.c * r.c;
        worst = std::max(worst, std::fabs(r.c));
    }
    EXPECT_NEAR(sum, 0.0, 1e-10);
    EXPECT_GT(worst, 1e-3);
    EXPECT_DOUBLE_EQ(f.max_residual_c, worst);
    EXPECT_NEAR(f.std_residual_c, std::sqrt(ss / 3.0), 1e-15);

    // With points below 0 °C, C is the one-unknown least squares of what is left.
    pts = from_curve({0.0, 100.0, 200.0, -50.0, -100.0, -190.0});
    pts[4].r += 0.01;
    ASSERT_EQ(fit_cvd(pts, f), "");
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 3; i < pts.size(); ++i) {
        double t = pts[i].t, x = 100.0 * t * t * t * (t - 100.0);
        sxy += x * (pts[i].r - pt_resistance(t, 0.0, &IEC, 100.0) + 100.0 * IEC.c * t * t * t * (t - 100.0));
        sxx += x * x;
    }
    expect_rel(f.k.c, sxy / sxx, 1e-6);
    EXPECT_GT(f.std_residual_c, 0.0);
    EXPECT_NE(f.points[4].ohm, 0.0);
}

TEST(FitCvd, RefusesWithAReasonAndLeavesTheResultAlone) {
    struct Case {
        std::vector<fit_point> pts;
        const char* reason;
    };
    auto with = [](std::vector<fit_point> p, size_t i, fit_point q) {
        p[i] = q;
        return p;
    };
    const auto good = from_curve({0.0, 100.0, 200.0, -100.0});
    const Case cases[] = {
        {{}, "too few points"},
        {from_curve({0.0, 100.0}), "too few points"},
        {from_curve({0.0, 100.0, -50.0, -100.0}), "at least 3 at or above 0"},
        {with(good, 1, {0.0, 138.5}), "same temperature: 0"},
        {with(good, 3, {-200.5, 18.0}), "outside the fitting range"},
        {with(good, 2, {851.0, 390.0}), "outside the fitting range"},
        {with(good, 2, {NAN, 175.0}), "outside the fitting range"},
        {with(good, 1, {100.0, 0.0}), "above 0 ohms"},
        {with(good, 1, {100.0, -138.5}), "above 0 ohms"},
        {with(good, 1, {100.0, INFINITY}), "above 0 ohms"},
        {from_curve({400.0, 400.001, 400.002}), "too close together"},
        {from_curve({0.0, 100.0, 200.0, -0.5}), "too close to 0"},
        {{{0.0, 100.0}, {100.0, 50.0}, {200.0, 10.0}}, "does not rise"},
    };
    for (const Case& c : cases) {
        cvd_fit f{};
        f.r0 = 42.0;
        std::string why = fit_cvd(c.pts, f);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why << " / " << c.reason;
        EXPECT_EQ(f.r0, 42.0);
        EXPECT_TRUE(f.points.empty());
    }
}

TEST(FitCvd, TheCallendarFormGoesBothWays) {
    // The standard set, a sensor with no C, and the old American curve.
    for (const coeff& k : {IEC, coeff{3.9083e-3, -5.775e-7, 0.0}, coeff{3.9692e-3, -5.8495e-7, -4.2325e-12}}) {
        const coeff back = cvd_from_callendar(callendar_from_cvd(k));
        expect_rel(back.a, k.a, 1e-14);
        expect_rel(back.b, k.b, 1e-14);
        EXPECT_NEAR(back.c, k.c, std::fabs(k.c) * 1e-14);
    }
    // Shown as "0", not "-0".
    EXPECT_FALSE(std::signbit(callendar_from_cvd({3.9083e-3, -5.775e-7, 0.0}).beta));
    const coeff iec = cvd_from_callendar({0.00385055, 1.4997857448935865, 0.10863383153056058});
    expect_rel(iec.a, IEC.a, 1e-12);
    expect_rel(iec.b, IEC.b, 1e-12);
    expect_rel(iec.c, IEC.c, 1e-12);
}
