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
#include "rtd/tbl_file.h"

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
        for (double at : {-200.0, -100.0, -40.0, 0.0, 100.0, 260.0, 500.0, 850.0})
            pts.push_back({at, pt_resistance(at, 0.0, k, 500.0)});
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
        auto ohms = [&](double at) { return 100.0 * its_w_from_reference(k, its_reference(at), false, 1000); };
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

namespace {

struct FitBinding : ::testing::Test {
    void SetUp() override {
        reset_program();
        ASSERT_GT(read_tables(platform::find_data_file("OHMTABLE.DAT").c_str()), 0);
    }
    void TearDown() override { reset_program(); }

    static void choose(const char* code) {
        for (int i = 0; i < ntables; ++i)
            if (std::strcmp(table_list[i].code, code) == 0) return make_current(i);
        FAIL() << "no table " << code;
    }
    static fit_result fitted(fit_model m, const std::vector<fit_point>& pts, double r_tpw = 0.0) {
        fit_result f{};
        EXPECT_EQ(fit_points(m, pts, r_tpw, f), "");
        return f;
    }
    static double ohms_at(double t) {
        double r = 0;
        EXPECT_TRUE(quick_resistance(t, &r)) << t;
        return r;
    }
};

const custitscoeff K4{-1.5e-4, -2e-5, 0.0, 0.0};
const custitscoeff K7 = upper(-2.98e-4, -2.35e-5, 5.06e-6, 7);

std::vector<fit_point> below_points(double r_tpw) {
    return its_curve({-189.3442, -38.8344, -10.0, 0.01}, K4, r_tpw, true);
}
std::vector<fit_point> subrange7_points(double r_tpw) {
    return its_curve({0.0, 231.928, 419.527, 660.323}, K7, r_tpw, false);
}

}  // namespace

TEST_F(FitBinding, CvdFitBecomesTheCustomTableWithItsR0) {
    choose("P1");
    const coeff k = {3.95e-3, -6.1e-7, -5e-12};
    std::vector<fit_point> pts;
    for (double at : {-100.0, 0.0, 100.0, 200.0, 400.0}) pts.push_back({at, pt_resistance(at, 0.0, &k, 120.0)});
    ASSERT_EQ(use_fit(fitted(fit_model::cvd, pts)), "");
    EXPECT_EQ(t, cust);
    EXPECT_STREQ(table_list[cust].code, "PX");
    EXPECT_EQ(table_type, TYPE_PT_CUSTOM);
    EXPECT_EQ(table_list[cust].r0, 120.0f);
    EXPECT_EQ(table_list[cust].min, CUSTOM_CVD_RANGE.from);
    EXPECT_EQ(table_list[cust].max, CUSTOM_CVD_RANGE.to);
    expect_rel(custompt.c, k.c, 1e-9);
    for (double at : {-100.0, 150.0, 850.0}) expect_rel(ohms_at(at), pt_resistance(at, 0.0, &k, 120.0), 1e-12);
}

// Subrange 4, then 8 of the same sensor: one table with both halves; 7
// then widens it to 660 °C; another R(0.01 °C) starts a set of its own.
TEST_F(FitBinding, Its90FitsBindTheirHalfOfTheDeviationSet) {
    choose("PIS");
    ASSERT_EQ(use_fit(fitted(fit_model::its90_4, below_points(25.5), 25.5)), "");
    EXPECT_EQ(t, cust);
    EXPECT_STREQ(table_list[cust].code, "PIX");
    EXPECT_EQ(table_type, TYPE_ITS_CUSTOM);
    EXPECT_EQ(table_list[cust].max, CUSTOM_ITS_RANGE.to);
    expect_rel(customits.a4, K4.a4, 1e-9);
    EXPECT_EQ(customits.a8, 0.0);
    const double at_minus_100 = 25.5 * its_w_from_reference(K4, its_reference(-100.0), true, 1000);
    expect_rel(ohms_at(-100.0), at_minus_100, 1e-12);

    const custitscoeff k8 = upper(-1.2e-4, 1.5e-5);
    ASSERT_EQ(use_fit(fitted(fit_model::its90_8, its_curve({0.0, 231.928, 419.527}, k8, 25.5, false))), "");
    expect_rel(customits.a4, K4.a4, 1e-9);
    expect_rel(customits.b8, k8.b8, 1e-9);
    EXPECT_EQ(customits.subrange, 8);
    expect_rel(ohms_at(-100.0), at_minus_100, 1e-12);
    expect_rel(ohms_at(300.0), 25.5 * its_w_from_reference(k8, its_reference(300.0), false, 1000), 1e-12);

    ASSERT_EQ(use_fit(fitted(fit_model::its90_7, subrange7_points(25.5), 25.5)), "");
    EXPECT_EQ(customits.subrange, 7);
    expect_rel(customits.c, K7.c, 1e-9);
    expect_rel(customits.a4, K4.a4, 1e-9);
    EXPECT_EQ(table_list[cust].max, CUSTOM_ITS7_RANGE.to);
    const double at_650 = 25.5 * its_w_from_reference(K7, its_reference(650.0), false, 1000);
    expect_rel(ohms_at(650.0), at_650, 1e-12);
    double back = 0;
    ASSERT_TRUE(quick_temperature(at_650, &back));
    EXPECT_NEAR(back, 650.0, 1.3e-4);  // the reference function's inverse is good to 0.13 mK

    ASSERT_EQ(use_fit(fitted(fit_model::its90_8, its_curve({0.0, 231.928, 419.527}, k8, 100.0, false))), "");
    EXPECT_EQ(table_list[cust].r0, 100.0f);
    EXPECT_EQ(customits.a4, 0.0);
    EXPECT_EQ(customits.c, 0.0);
    EXPECT_EQ(customits.subrange, 8);
    EXPECT_EQ(table_list[cust].max, CUSTOM_ITS_RANGE.to);

    // The custom editor's set has no cubic term.
    use_custom_its(1e-4, 0.0, 1e-4, 0.0);
    EXPECT_EQ(customits.subrange, 8);
}

TEST_F(FitBinding, AFitTheCustomTableCannotTakeChangesNothing) {
    choose("P1");
    const coeff nickel_like = {4.5e-3, -6e-7, 0.0};
    std::vector<fit_point> pts;
    for (double at : {0.0, 100.0, 200.0}) pts.push_back({at, pt_resistance(at, 0.0, &nickel_like, 100.0)});
    const int16_t before_t = t, before_type = table_type;
    EXPECT_NE(use_fit(fitted(fit_model::cvd, pts)).find("outside what a custom table takes"), std::string::npos);
    EXPECT_NE(use_fit(fitted(fit_model::its90_7, subrange7_points(0.5), 0.5)).find("0.99 to 6000"),
              std::string::npos);
    EXPECT_EQ(t, before_t);
    EXPECT_EQ(table_type, before_type);
    EXPECT_EQ(custompt.a, 0.0);
    EXPECT_EQ(customits.c, 0.0);
    EXPECT_EQ(table_list[cust].code[0], '\0');
}

// The subrange-7 set travels in a block after the 271 defined bytes; those
// stay as a plain set would write them.
TEST_F(FitBinding, ASubrange7TableSurvivesItsTableFile) {
    choose("PIS");
    const std::string plain = encode_tbl(live_tbl());
    EXPECT_EQ(plain.size(), TBL_BYTES);
    ASSERT_EQ(use_fit(fitted(fit_model::its90_7, subrange7_points(25.5))), "");
    const double at_650 = ohms_at(650.0);
    const std::string bytes = encode_tbl(live_tbl());
    ASSERT_EQ(bytes.size(), TBL_BYTES + 16);
    EXPECT_EQ(bytes.substr(TBL_BYTES, 6), std::string("DEV7\x0a\x00", 6));
    tbl_contents without = live_tbl();
    without.customits.c = 0.0;
    without.customits.subrange = 8;
    EXPECT_EQ(bytes.substr(0, TBL_BYTES), encode_tbl(without).substr(0, TBL_BYTES));

    choose("P1");
    tbl_contents c;
    int slot = 0;
    ASSERT_EQ(place_tbl(bytes, c, slot), tbl_fault::ok);
    commit_tbl(c, slot);
    EXPECT_EQ(t, cust);
    EXPECT_EQ(customits.subrange, 7);
    expect_rel(customits.c, K7.c, 1e-9);
    EXPECT_EQ(ohms_at(650.0), at_650);

    // Without the block the table's range has no curve to match: refused,
    // as is a damaged block. Bytes past the defined ones that are no block
    // are left alone, as before.
    auto patched = [&](size_t at, std::string b) { return bytes.substr(0, at) + b + bytes.substr(at + b.size()); };
    auto f64 = [](double v) {
        std::string s(8, '\0');
        std::memcpy(s.data(), &v, 8);
        return s;
    };
    const std::string damaged[] = {
        bytes.substr(0, TBL_BYTES),
        bytes.substr(0, TBL_BYTES + 15),
        patched(TBL_BYTES + 4, std::string("\x09\x00", 2)),
        patched(TBL_BYTES + 6, f64(NAN)),
        patched(TBL_BYTES + 6, f64(2.0)),
        patched(TBL_BYTES + 14, std::string("\x06\x00", 2)),
        patched(TBL_BYTES, "DEV8"),
    };
    for (const std::string& d : damaged) {
        tbl_contents e;
        EXPECT_EQ(place_tbl(d, e, slot), tbl_fault::not_a_table_file) << d.size();
    }
    // A plain set with a block claiming a cubic term under subrange 8.
    choose("PIS");
    const std::string plain_with_c = plain + "DEV7" + std::string("\x0a\x00", 2) + f64(1e-6) + std::string("\x08\x00", 2);
    EXPECT_EQ(place_tbl(plain_with_c, c, slot), tbl_fault::not_a_table_file);
    EXPECT_EQ(place_tbl(plain + "notes", c, slot), tbl_fault::ok);
    EXPECT_EQ(place_tbl(bytes + "notes", c, slot), tbl_fault::ok);
}
