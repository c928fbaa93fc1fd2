// Tolerance classes and dR/dt: the bands against a
// printed table, the classes' ranges, a measured pair at the band's edges,
// and each curve's derivative against its own difference quotient.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data_files.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/program.h"
#include "rtd/table_rules.h"
#include "rtd/tolerance.h"
#include "tool/temperature.h"

using namespace rtd;

namespace {

struct Tolerance : ::testing::Test {
    void SetUp() override { reset_program(); }
    void TearDown() override { reset_program(); }
    static curve pt100() { return {pt_resistance, pt_temperature, &tcr385, 0.00385, 100.0}; }
};

TEST_F(Tolerance, BandsInDegreesAndOhmsMatchAPrintedTable) {
    // Watlow, "RTD Tolerances, Classes and Comparisons" (engineering
    // reference data): Pt100 on the 0.00385 curve, classes A and B, printed
    // to two decimals in °C (one for B past 1 °C) and in ohms.
    struct Row {
        double t, a_c, a_ohm, b_c, b_ohm;
    } rows[] = {
        {-200, 0.55, 0.24, 1.3, 0.56}, {-100, 0.35, 0.14, 0.8, 0.32}, {0, 0.15, 0.06, 0.3, 0.12},
        {100, 0.35, 0.13, 0.8, 0.30},  {200, 0.55, 0.20, 1.3, 0.48},  {300, 0.75, 0.27, 1.8, 0.64},
        {400, 0.95, 0.33, 2.3, 0.79},  {500, 1.15, 0.38, 2.8, 0.93},  {600, 1.35, 0.43, 3.3, 1.06},
        {650, 1.45, 0.46, 3.6, 1.13},
    };
    const tolerance_class& a = *find_tolerance_class("A");
    const tolerance_class& b = *find_tolerance_class("b");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        const double slope = curve_slope(pt100(), r.t);
        EXPECT_NEAR(class_band_c(a, r.t), r.a_c, 1e-12);
        EXPECT_NEAR(class_band_c(b, r.t), r.b_c, 0.05 + 1e-12);
        EXPECT_NEAR(class_band_c(a, r.t) * slope, r.a_ohm, 0.005);
        // The one figure the page rounds loosely: B at 650 °C, 3.55 °C is
        // 1.121 ohms, printed 1.13.
        EXPECT_NEAR(class_band_c(b, r.t) * slope, r.b_ohm, r.t == 650 ? 0.01 : 0.005);
    }
    // AA and C at 100 °C: 0.1 + 0.17 and 0.6 + 1.
    EXPECT_NEAR(class_band_c(*find_tolerance_class("AA"), 100), 0.27, 1e-12);
    EXPECT_NEAR(class_band_c(*find_tolerance_class("C"), -100), 1.6, 1e-12);
    EXPECT_EQ(find_tolerance_class("D"), nullptr);
    EXPECT_EQ(find_tolerance_class("AAA"), nullptr);
    EXPECT_EQ(find_tolerance_class(""), nullptr);
}

TEST_F(Tolerance, EachClassIsDefinedOverItsOwnRangeForEachBuild) {
    struct Case {
        const char* k;
        element_build b;
        double from, to;
    } cases[] = {
        {"AA", element_build::wire_wound, -50, 250}, {"AA", element_build::film, 0, 150},
        {"A", element_build::wire_wound, -100, 450}, {"A", element_build::film, -30, 300},
        {"B", element_build::wire_wound, -196, 600}, {"B", element_build::film, -50, 500},
        {"C", element_build::wire_wound, -196, 600}, {"C", element_build::film, -50, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.k) + " " + build_name(c.b));
        const tolerance_class& k = *find_tolerance_class(c.k);
        EXPECT_TRUE(class_defined_at(k, c.b, c.from));
        EXPECT_TRUE(class_defined_at(k, c.b, c.to));
        EXPECT_FALSE(class_defined_at(k, c.b, std::nextafter(c.from, -1e9)));
        EXPECT_FALSE(class_defined_at(k, c.b, std::nextafter(c.to, 1e9)));
    }
}

TEST_F(Tolerance, AMeasuredPairJustInsideOrOutsideTheBand) {
    // The pair at the temperature that lies a hair inside or outside the
    // band on either side, at points on both branches of the curve.
    const curve c = pt100();
    const tolerance_class& a = *find_tolerance_class("A");
    for (double t : {-80.0, 0.0, 100.0, 420.0}) {
        const double band = class_band_c(a, t);
        for (double side : {-1.0, 1.0})
            for (double f : {1 - 1e-6, 1 + 1e-6}) {
                SCOPED_TRACE(testing::Message() << t << " " << side << " " << f);
                const double r = pt_resistance(t + side * band * f, 0, &tcr385, 100.0);
                class_check x{};
                ASSERT_TRUE(check_class(c, a, element_build::wire_wound, t, r, &x));
                EXPECT_EQ(x.within, f < 1);
                EXPECT_TRUE(x.defined);
                EXPECT_NEAR(x.deviation_c, side * band * f, 1e-9);
                EXPECT_NEAR(x.deviation_ohm, r - pt_resistance(t, 0, &tcr385, 100.0), 1e-12);
                EXPECT_NEAR(x.band_ohm, band * pt_slope(t, tcr385, 100.0), 1e-12);
            }
    }
    // Within the band but where the class makes no claim: said so.
    class_check x{};
    ASSERT_TRUE(check_class(c, a, element_build::film, 350, pt_resistance(350, 0, &tcr385, 100), &x));
    EXPECT_TRUE(x.within);
    EXPECT_FALSE(x.defined);
    // No value from the curve: no answer.
    EXPECT_FALSE(check_class(c, a, element_build::wire_wound, 900, 400, &x));
    EXPECT_FALSE(check_class(c, a, element_build::wire_wound, 100, -5, &x));
}

TEST_F(Tolerance, SlopeOfEveryCatalogueCurveIsItsDifferenceQuotient) {
    ASSERT_GT(read_tables(platform::find_data_file("OHMTABLE.DAT").c_str()), 0);
    // A central difference with h = 1e-4 °C: its truncation error,
    // h²·R‴/6, is below 1e-12 of the slope on every curve here, and the
    // rounding of R (1e-16 of up to a few thousand ohms) over 2h stays
    // below 1e-8 of it. The points are off the pieces' joins.
    const double h = 1e-4;
    auto check_all = [&](const char* what) {
        const curve c = current_curve();
        const table& tb = table_list[t];
        const double from = tool::fahrenheit_to_celsius(tb.min), to = tool::fahrenheit_to_celsius(tb.max);
        for (int k = 0; k < 50; ++k) {
            const double x = from + (k + 0.37) * (to - from) / 50;
            const double d = (c.resistance(x + h, c.tcr, c.coeffs, c.r0) - c.resistance(x - h, c.tcr, c.coeffs, c.r0)) /
                             (2 * h);
            EXPECT_NEAR(curve_slope(c, x), d, 1e-6 * d) << what << " at " << x;
        }
        EXPECT_EQ(curve_slope(c, to + 500), NO_RESISTANCE) << what;
    };
    for (int i = 0; i < ntables; ++i) {
        make_current(i);
        check_all(table_list[i].code);
    }
    // And the custom curves: CVD, and ITS-90 with deviations of both kinds.
    make_current(0);
    use_custom_cvd(0.00391, -6e-07, -5e-12);
    check_all("custom CVD");
    make_current(6);
    use_custom_its(-2e-4, 3e-5, 1.5e-4, -2e-5);
    check_all("custom ITS-90");
}

}  // namespace
