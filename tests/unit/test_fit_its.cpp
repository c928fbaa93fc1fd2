#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/fit.h"
#include "rtd/program.h"
#include "rtd/table_rules.h"

using namespace rtd;

namespace {

void expect_rel(double got, double want, double rel) { EXPECT_NEAR(got, want, std::fabs(want) * rel) << want; }

// Points on the ITS-90 curve of a deviation set, as the table pair computes
// it.
std::vector<fit_point> its_curve(std::initializer_list<double> temps, const custitscoeff& k, double r_tpw,
                                 bool below) {
    std::vector<fit_point> pts;
    for (double t : temps) pts.push_back({t, r_tpw * its_w_from_reference(k, its_reference(t), below, 1000)});
    return pts;
}

custitscoeff upper(double a, double b, double c = 0.0, int16_t sub = 8) {
    custitscoeff k{0.0, 0.0, a, b};
    k.c = c;
    k.subrange = sub;
    return k;
}

}  // namespace

TEST(FitModel, NamesAndSubranges) {
    for (fit_model m : {fit_model::cvd, fit_model::its90_4, fit_model::its90_7, fit_model::its90_8}) {
        fit_model back{};
        ASSERT_TRUE(parse_fit_model(fit_model_name(m), back));
        EXPECT_EQ(back, m);
    }
    fit_model m{};
    for (const char* bad : {"", "CVD", "its90", "its90-5", "its90-8 "}) EXPECT_FALSE(parse_fit_model(bad, m)) << bad;
    EXPECT_EQ(fit_model_names(), "cvd|its90-4|its90-7|its90-8");
    EXPECT_EQ(subrange_of(fit_model::cvd), nullptr);
    EXPECT_EQ(subrange_of(fit_model::its90_7)->terms, 3);
    EXPECT_EQ(subrange_of(fit_model::its90_4)->t_min, -189.3442);
    EXPECT_EQ(subrange_of(fit_model::its90_8)->t_max, 419.527);
    EXPECT_STREQ(subrange_of(fit_model::its90_7)->names[2], "c7");
}

// Every catalogue platinum curve, and a custom one, comes back from points on it.
TEST(FitCvd, EveryPlatinumCurveComesBack) {
    const coeff custom = {3.95e-3, -6.1e-7, -5e-12};
    for (const coeff* k : {&tcr3923, &tcr392, &tcr391, &tcr389, &tcr385, &tcr375, &custom}) {
        std::vector<fit_point> pts;
        for (double t : {-200.0, -100.0, -40.0, 0.0, 100.0, 260.0, 500.0, 850.0})
            pts.push_back({t, pt_resistance(t, 0.0, k, 500.0)});
        cvd_fit f{};
        ASSERT_EQ(fit_cvd(pts, f), "");
        expect_rel(f.r0, 500.0, 1e-12);
        expect_rel(f.k.a, k->a, 1e-9);
        expect_rel(f.k.b, k->b, 1e-9);
        expect_rel(f.k.c, k->c, 1e-9);
        EXPECT_LT(f.max_residual_c, 1e-9);
    }
}

TEST(FitIts90, CoefficientsComeBackFromTheirOwnCurve) {
    struct Case {
        fit_model m;
        custitscoeff k;
        std::initializer_list<double> temps;
        double want[3];
    };
    custitscoeff k4{-1.5e-4, -2e-5, 0.0, 0.0};
    const Case cases[] = {
        {fit_model::its90_8, upper(-1.2e-4, 1.5e-5), {0.0, 231.928, 419.527}, {-1.2e-4, 1.5e-5, 0}},
        {fit_model::its90_8, upper(2.5e-4, -3e-6), {0.01, 29.7646, 156.5985, 231.928, 419.527}, {2.5e-4, -3e-6, 0}},
        {fit_model::its90_7, upper(-2.98e-4, -2.35e-5, 5.06e-6, 7), {0.0, 231.928, 419.527, 660.323},
         {-2.98e-4, -2.35e-5, 5.06e-6}},
        {fit_model::its90_4, k4, {-189.3442, -38.8344, -10.0, 0.01}, {-1.5e-4, -2e-5, 0}},
    };
    for (const Case& c : cases) {
        const bool below = c.m == fit_model::its90_4;
        const auto pts = its_curve(c.temps, c.k, 25.5, below);
        for (double given : {25.5, 0.0}) {
            its_fit f{};
            ASSERT_EQ(fit_its90(c.m, pts, given, f), "") << fit_model_name(c.m);
            EXPECT_EQ(f.r_tpw_fitted, given == 0.0);
            expect_rel(f.r_tpw, 25.5, 1e-12);
            for (int j = 0; j < subrange_of(c.m)->terms; ++j) expect_rel(f.coef[j], c.want[j], 1e-9);
            EXPECT_LT(f.max_residual_c, 1e-9);
            ASSERT_EQ(f.points.size(), pts.size());
            EXPECT_EQ(f.points[1].t, pts[1].t);
            EXPECT_EQ(f.points[1].r, pts[1].r);
        }
    }
}

// Noisy points: with R(0.01 °C) given, the answer of the 2×2 normal
// equations in W; with it fitted, a point where the gradient of the sum of
// squares vanishes.
TEST(FitIts90, NoisyPointsGiveTheLeastSquaresAnswer) {
    auto pts = its_curve({0.0, 50.0, 100.0, 231.928, 300.0, 419.527}, upper(-1.2e-4, 1.5e-5), 100.0, false);
    const double noise[] = {0.0004, -0.0003, 0.0001, -0.0005, 0.0006, -0.0002};
    for (size_t i = 0; i < pts.size(); ++i) pts[i].r += noise[i];

    double s11 = 0, s12 = 0, s22 = 0, y1 = 0, y2 = 0;
    for (const auto& q : pts) {
        double w = q.r / 100.0, d = w - 1.0, y = w - its_reference(q.t);
        s11 += d * d;
        s12 += d * d * d;
        s22 += d * d * d * d;
        y1 += d * y;
        y2 += d * d * y;
    }
    double det = s11 * s22 - s12 * s12;
    its_fit f{};
    ASSERT_EQ(fit_its90(fit_model::its90_8, pts, 100.0, f), "");
    expect_rel(f.coef[0], (y1 * s22 - y2 * s12) / det, 1e-9);
    expect_rel(f.coef[1], (s11 * y2 - s12 * y1) / det, 1e-9);
    EXPECT_GT(f.std_residual_c, 0.0);
    double worst = 0.0, ss = 0.0;
    for (const auto& r : f.points) {
        worst = std::max(worst, std::fabs(r.c));
        ss += r.c * r.c;
        // In °C by the slope of the fitted curve, here by its central difference.
        const custitscoeff k = deviation_set(f);
        auto ohms = [&](double t) { return 100.0 * its_w_from_reference(k, its_reference(t), false, 1000); };
        EXPECT_NEAR(r.c, r.ohm / ((ohms(r.t + 1e-3) - ohms(r.t - 1e-3)) / 2e-3), std::fabs(r.c) * 1e-6);
    }
    EXPECT_DOUBLE_EQ(f.max_residual_c, worst);
    EXPECT_NEAR(f.std_residual_c, std::sqrt(ss / 4.0), 1e-15);

    ASSERT_EQ(fit_its90(fit_model::its90_8, pts, 0.0, f), "");
    const custitscoeff k = deviation_set(f);
    double g[3] = {};
    for (const auto& q : pts) {
        double w = q.r / f.r_tpw, d = w - 1.0;
        double e = w - its_reference(q.t) - its_deviation(k, w, false);
        double de_du = q.r * (1.0 - its_deviation_slope(k, w, false));
        g[0] += e * d;
        g[1] += e * d * d;
        g[2] += e * de_du;
    }
    EXPECT_NEAR(g[0], 0.0, 1e-14);
    EXPECT_NEAR(g[1], 0.0, 1e-14);
    EXPECT_NEAR(g[2], 0.0, 1e-12);  // its terms carry R, about 100 times W
    EXPECT_NE(f.r_tpw, 100.0);
}

// A published certificate: the Isotech sample ITS-90 calibration
// certificate for a 25 Ω SPRT ("ITS-90 Calibration certificate", serial
// Demo, 26 November 2004, isotech.co.uk/icarus/samplecertlong.htm).
// R(0.01 °C) 25.544261 Ω; the three points above 0 °C fitted with
// a(W−1) + b(W−1)² + c(W−1)³ over 0 to 660.323 °C. The certificate prints
// A −2.982376094442697e-004, B −2.347216136920800e-005,
// C 5.058518332814592e-006 and W to 7 decimals; the coefficients agree to
// the ten digits that the reference function's own rounding leaves.
TEST(FitIts90, ReproducesAPublishedCertificate) {
    const std::vector<fit_point> pts = {{231.927, 48.342838}, {419.527, 65.608169}, {660.32, 86.217653}};
    its_fit f{};
    ASSERT_EQ(fit_its90(fit_model::its90_7, pts, 25.544261, f), "");
    expect_rel(f.coef[0], -2.982376094442697e-004, 1e-9);
    expect_rel(f.coef[1], -2.347216136920800e-005, 1e-9);
    expect_rel(f.coef[2], 5.058518332814592e-006, 1e-9);
    EXPECT_LT(f.max_residual_c, 1e-9);
    const double printed_w[] = {1.8925127, 2.5684113, 3.3752260};
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(pts[i].r / f.r_tpw, printed_w[i], 0.5e-7);
}

TEST(FitIts90, RefusesWithAReasonAndLeavesTheResultAlone) {
    struct Case {
        fit_model m;
        std::vector<fit_point> pts;
        double r_tpw;
        const char* reason;
    };
    const auto up = its_curve({0.0, 231.928, 419.527}, upper(-1.2e-4, 1.5e-5), 25.5, false);
    auto with = [](std::vector<fit_point> p, size_t i, fit_point q) {
        p[i] = q;
        return p;
    };
    const Case cases[] = {
        {fit_model::its90_8, {}, 25.5, "too few points: subrange 8 (0 to 419.527 °C) needs at least 2"},
        {fit_model::its90_8, {up[0], up[1]}, 0.0, "needs at least 3 when R(0.01 °C) is fitted"},
        {fit_model::its90_7, up, 0.0, "needs at least 4"},
        {fit_model::its90_8, with(up, 2, {419.6, 65.6}), 25.5, "outside subrange 8 (0 to 419.527 °C): 419.6"},
        {fit_model::its90_8, with(up, 0, {-0.5, 25.4}), 25.5, "outside subrange 8"},
        {fit_model::its90_4, up, 25.5, "outside subrange 4 (-189.344 to 0.01 °C): 231.928"},
        {fit_model::its90_7, with(up, 2, {NAN, 65.6}), 25.5, "outside subrange 7"},
        {fit_model::its90_8, with(up, 1, {231.928, 0.0}), 25.5, "above 0 ohms"},
        {fit_model::its90_8, with(up, 1, {0.0, 25.5}), 25.5, "same temperature: 0"},
        {fit_model::its90_8, up, -1.0, "R(0.01 °C) must be above 0"},
        {fit_model::its90_8, up, INFINITY, "R(0.01 °C) must be above 0"},
        {fit_model::its90_8, its_curve({100.0, 100.001, 100.002}, upper(-1.2e-4, 1.5e-5), 25.5, false), 0.0,
         "too close together"},
        {fit_model::cvd, up, 25.5, "not an ITS-90 model"},
    };
    for (const Case& c : cases) {
        its_fit f{};
        f.r_tpw = 42.0;
        std::string why = fit_its90(c.m, c.pts, c.r_tpw, f);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why << " / " << c.reason;
        EXPECT_EQ(f.r_tpw, 42.0);
        EXPECT_TRUE(f.points.empty());
    }
}
