#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rtd/calc.h"
#include "rtd/current_table.h"

using namespace rtd;

namespace {

struct RtdEquations : ::testing::Test {
    void SetUp() override { reset_current_table(); }
    void TearDown() override { reset_current_table(); }
};

double below(double x) { return std::nextafter(x, -1e300); }
double above(double x) { return std::nextafter(x, 1e300); }

// Both sides of every bound, with R0 = 1 so that a ratio bound is the
// argument itself. ok: a result is expected; otherwise the error value.
TEST_F(RtdEquations, EveryDomainBoundIsInclusiveAndRejectsJustOutside) {
    const double CU = 0.00427;
    struct Case {
        const char* what;
        fnptr fn;
        double value;
        double tcr;
        const void* set;
        bool ok;
        double error;
    };
    const Case cases[] = {
        {"pt R low", pt_resistance, -200.0, 0.00385, &tcr385, true, -1.0},
        {"pt R low-", pt_resistance, below(-200.0), 0.00385, &tcr385, false, -1.0},
        {"pt R high", pt_resistance, 850.0, 0.00385, &tcr385, true, -1.0},
        {"pt R high+", pt_resistance, above(850.0), 0.00385, &tcr385, false, -1.0},
        {"pt T low", pt_temperature, 0.169, 0.00385, &tcr385, true, -1000.0},
        {"pt T low-", pt_temperature, below(0.169), 0.00385, &tcr385, false, -1000.0},
        {"pt T high", pt_temperature, 3.91, 0.00385, &tcr385, true, -1000.0},
        {"pt T high+", pt_temperature, above(3.91), 0.00385, &tcr385, false, -1000.0},
        {"pt T NaN", pt_temperature, std::nan(""), 0.00385, &tcr385, false, -1000.0},

        {"cu R low", cu_resistance, -100.0, CU, nullptr, true, -1.0},
        {"cu R low-", cu_resistance, below(-100.0), CU, nullptr, false, -1.0},
        {"cu R high", cu_resistance, 260.0, CU, nullptr, true, -1.0},
        {"cu R high+", cu_resistance, above(260.0), CU, nullptr, false, -1.0},
        {"cu R TCR +0.1", cu_resistance, 20.0, 0.1, nullptr, true, -1.0},
        {"cu R TCR 0.2", cu_resistance, 20.0, 0.2, nullptr, false, -1.0},
        {"cu R record", cu_resistance, 20.0, CU, &tcr385, false, -1.0},
        {"cu T low", cu_temperature, 0.11, CU, nullptr, true, -1000.0},
        {"cu T low-", cu_temperature, below(0.11), CU, nullptr, false, -1000.0},
        {"cu T high", cu_temperature, 2.2, CU, nullptr, true, -1000.0},
        {"cu T high+", cu_temperature, above(2.2), CU, nullptr, false, -1000.0},
        {"cu T TCR 0.2", cu_temperature, 1.0, 0.2, nullptr, false, -1000.0},
        {"cu T record", cu_temperature, 1.0, CU, &tcr385, false, -1000.0},

        {"nife R low", nife_resistance, -100.0, 0.00518, &tcr518, true, -1.0},
        {"nife R low-", nife_resistance, below(-100.0), 0.00518, &tcr518, false, -1.0},
        {"nife R high", nife_resistance, 205.0, 0.00518, &tcr518, true, -1.0},
        {"nife R high+", nife_resistance, above(205.0), 0.00518, &tcr518, false, -1.0},
        {"nife T low", nife_temperature, 0.6, 0.00527, &tcr527, true, -1000.0},
        {"nife T low-", nife_temperature, below(0.6), 0.00527, &tcr527, false, -1000.0},
        {"nife T high", nife_temperature, 2.2, 0.00527, &tcr527, true, -1000.0},
        {"nife T high+", nife_temperature, above(2.2), 0.00527, &tcr527, false, -1000.0},
        {"nife R no set", nife_resistance, 20.0, 0.005, nullptr, false, -1.0},
        {"nife T no set", nife_temperature, 1.0, 0.005, nullptr, false, -1000.0},

        {"din R low", din_ni_resistance, -80.0, 0.00618, nullptr, true, -1000.0},
        {"din R low-", din_ni_resistance, below(-80.0), 0.00618, nullptr, false, -1000.0},
        {"din R high", din_ni_resistance, 180.0, 0.00618, nullptr, true, -1000.0},
        {"din R high+", din_ni_resistance, above(180.0), 0.00618, nullptr, false, -1000.0},
        {"din R record", din_ni_resistance, 20.0, 0.00618, &tcr385, false, -1000.0},
        {"din T low", din_ni_temperature, 0.694, 0.00618, nullptr, true, -1000.0},
        {"din T low-", din_ni_temperature, below(0.694), 0.00618, nullptr, false, -1000.0},
        {"din T high", din_ni_temperature, 2.233, 0.00618, nullptr, true, -1000.0},
        {"din T high+", din_ni_temperature, above(2.233), 0.00618, nullptr, false, -1000.0},
        {"din T record", din_ni_temperature, 1.0, 0.00618, &tcr385, false, -1000.0},

        {"us R low", us_ni_resistance, -80.0, 0.00672, nullptr, true, -1.0},
        {"us R low-", us_ni_resistance, below(-80.0), 0.00672, nullptr, false, -1.0},
        {"us R high", us_ni_resistance, 260.0, 0.00672, nullptr, true, -1.0},
        {"us R high+", us_ni_resistance, above(260.0), 0.00672, nullptr, false, -1.0},
        {"us R record", us_ni_resistance, 20.0, 0.00672, &tcr385, false, -1000.0},
        {"us T low", us_ni_temperature, 0.54, 0.00672, nullptr, true, -1000.0},
        {"us T low-", us_ni_temperature, below(0.54), 0.00672, nullptr, false, -1000.0},
        {"us T high", us_ni_temperature, 3.17, 0.00672, nullptr, true, -1000.0},
        {"us T high+", us_ni_temperature, above(3.17), 0.00672, nullptr, false, -1000.0},
        {"us T zero", us_ni_temperature, 0.0, 0.00672, nullptr, false, -1000.0},
        {"us T record", us_ni_temperature, 1.0, 0.00672, &tcr385, false, -1000.0},

        {"its R low-", its_pt_resistance, below(-261.0), 0.0, &nomits, false, -1.0},
        {"its R high+", its_pt_resistance, above(965.0), 0.0, &nomits, false, -1.0},
        // Inside the temperature bounds, but W falls outside 0.001 … 4.29.
        {"its R low W", its_pt_resistance, -261.0, 0.0, &nomits, false, -1000.0},
        {"its R high W", its_pt_resistance, 965.0, 0.0, &nomits, false, -1000.0},
        {"its R 962", its_pt_resistance, 962.0, 0.0, &nomits, true, -1000.0},
        {"its T low", its_pt_temperature, 0.001, 0.0, &nomits, true, -1000.0},
        {"its T low-", its_pt_temperature, below(0.001), 0.0, &nomits, false, -1000.0},
        {"its T high", its_pt_temperature, 4.29, 0.0, &nomits, true, -1000.0},
        {"its T high+", its_pt_temperature, above(4.29), 0.0, &nomits, false, -1000.0},
    };
    for (const Case& c : cases) {
        double v = c.fn(c.value, c.tcr, c.set, 1.0);
        if (c.ok)
            EXPECT_GT(v, -273.0) << c.what;
        else
            EXPECT_EQ(v, c.error) << c.what;
    }
}

// IEC 60751 Pt100 table, every 10 °C from -200 °C, to 0.001 Ω (the defining
// equation evaluated exactly and rounded; agrees with the published 0.01 Ω
// tables at every entry).
const double iec_pt100[] = {
    18.520,  22.825,  27.096,  31.335,  35.543,  39.723,  43.876,  48.005,  52.110,  56.193,  60.256,
    64.300,  68.325,  72.335,  76.328,  80.306,  84.271,  88.222,  92.160,  96.086,  100.000, 103.903,
    107.794, 111.673, 115.541, 119.397, 123.242, 127.075, 130.897, 134.707, 138.506, 142.293, 146.068,
    149.832, 153.584, 157.325, 161.054, 164.772, 168.478, 172.173, 175.856, 179.528, 183.188, 186.836,
    190.473, 194.098, 197.712, 201.314, 204.905, 208.484, 212.052, 215.608, 219.152, 222.685, 226.206,
    229.716, 233.214, 236.701, 240.176, 243.640, 247.092, 250.533, 253.962, 257.379, 260.785, 264.179,
    267.562, 270.933, 274.293, 277.641, 280.978, 284.303, 287.616, 290.918, 294.208, 297.487, 300.754,
    304.010, 307.254, 310.487, 313.708, 316.918, 320.116, 323.302, 326.477, 329.640, 332.792, 335.932,
    339.061, 342.178, 345.284, 348.378, 351.460, 354.531, 357.590, 360.638, 363.674, 366.699, 369.712,
    372.714, 375.704, 378.683, 381.650, 384.605, 387.549, 390.481,
};

TEST_F(RtdEquations, PlatinumMatchesTheIecTable) {
    ASSERT_EQ(std::size(iec_pt100), 106u);
    for (size_t i = 0; i < std::size(iec_pt100); ++i) {
        double temp = -200.0 + 10.0 * static_cast<double>(i);
        EXPECT_NEAR(pt_resistance(temp, 0.00385, &tcr385, 100.0), iec_pt100[i], 0.0005 + 1e-9) << temp;
    }
    EXPECT_EQ(pt_resistance(0.0, 0.00385, &tcr385, 100.0), 100.0);
    EXPECT_NEAR(pt_resistance(100.0, 0.00385, &tcr385, 100.0), 138.5055, 1e-9);
    EXPECT_NEAR(pt_resistance(-100.0, 0.00385, &tcr385, 100.0), 60.25584, 1e-9);
    EXPECT_NEAR(pt_temperature(138.5055, 0.00385, &tcr385, 100.0), 100.0, 1e-8);
    EXPECT_NEAR(pt_temperature(60.25584, 0.00385, &tcr385, 100.0), -100.0, 1e-8);
    EXPECT_EQ(pt_temperature(100.0, 0.00385, &tcr385, 100.0), 0.0);
    EXPECT_EQ(pt_temperature(391.1, 0.00385, &tcr385, 100.0), -1000.0);
    EXPECT_EQ(pt_temperature(16.8, 0.00385, &tcr385, 100.0), -1000.0);
}

// The exact inverse of the CVD equation by bisection.
double cvd_exact_temperature(const coeff& k, double q) {
    double lo = -300.0, hi = 1000.0;
    for (int i = 0; i < 200; ++i) {
        double m = 0.5 * (lo + hi);
        double w = 1.0 + k.a * m + k.b * m * m + (m < 0.0 ? k.c * m * m * m * (m - 100.0) : 0.0);
        (w < q ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

TEST_F(RtdEquations, PlatinumTemperatureIsTheExactInverseOverTheWholeDomain) {
    double worst = 0.0;
    for (double q = 0.169; q <= 3.91; q += 0.0007) {
        double got = pt_temperature(q * 100.0, 0.00385, &tcr385, 100.0);
        worst = std::fmax(worst, std::fabs(got - cvd_exact_temperature(tcr385, q)));
    }
    EXPECT_LT(worst, 1e-6);
}

TEST_F(RtdEquations, Its90ReproducesTheDefiningFixedPoints) {
    struct Point {
        double t90, wr;
    };
    const Point points[] = {
        {-259.3467, 0.00119007}, {-248.5939, 0.00844974}, {-218.7916, 0.09171804}, {-189.3442, 0.21585975},
        {-38.8344, 0.84414211},  {0.01, 1.00000000},      {29.7646, 1.11813889},   {156.5985, 1.60980185},
        {231.928, 1.89279768},   {419.527, 2.56891730},   {660.323, 3.37600860},   {961.78, 4.28642053},
    };
    for (const Point& p : points) EXPECT_NEAR(its_pt_resistance(p.t90, 0.0, &nomits, 1.0), p.wr, 1e-8) << p.t90;

    // The C series at 0.01 °C falls just short of 1; the D series at W = 1
    // (x = -1) sums to 0.010; 0.00999 °C is already on the A series.
    EXPECT_NEAR(its_pt_resistance(0.01, 0.0, &nomits, 100.0), 99.9999995, 1e-7);
    EXPECT_NEAR(its_pt_temperature(100.0, 0.0, &nomits, 100.0), 0.01, 1e-9);
    EXPECT_NEAR(its_pt_resistance(0.00999, 0.0, &nomits, 100.0), 99.99999501, 1e-8);
    EXPECT_NEAR(its_pt_resistance(100.0, 0.0, &nomits, 100.0), 139.0, 0.5);
}

TEST_F(RtdEquations, Its90CustomDeviationsApplyOnlyForType3) {
    const void* set = nullptr;
    fnptr temp = nullptr, res = nullptr;
    const double temps[] = {-200.0, -38.8344, 0.0, 0.01, 100.0, 419.527, 900.0};

    // Zero deviations: type 3 gives what type 1 gives.
    std::vector<double> plain;
    assign_equation(TYPE_ITS, 0.0, &set, &temp, &res);
    for (double x : temps) plain.push_back(res(x, 0.0, set, 25.5));
    assign_equation(TYPE_ITS_CUSTOM, 0.0, &set, &temp, &res);
    for (size_t i = 0; i < std::size(temps); ++i) EXPECT_EQ(res(temps[i], 0.0, set, 25.5), plain[i]);

    // With deviations the resistance solves W - Wr = ΔW(W), and the
    // temperature function undoes it.
    customits = {-1.5e-4, -2e-5, -1.2e-4, 1.5e-5};
    double wr = plain[4] / 25.5;
    double w = res(100.0, 0.0, set, 25.5) / 25.5;
    EXPECT_NEAR(w - wr, customits.a8 * (w - 1.0) + customits.b8 * (w - 1.0) * (w - 1.0), 1e-15);
    wr = plain[0] / 25.5;
    w = res(-200.0, 0.0, set, 25.5) / 25.5;
    EXPECT_NEAR(w - wr, customits.a4 * (w - 1.0) + customits.b4 * (w - 1.0) * std::log(w), 1e-12);
    for (double x : temps) EXPECT_NEAR(temp(res(x, 0.0, set, 25.5), 0.0, set, 25.5), x, 2e-4) << x;

    // Type 1 ignores them.
    assign_equation(TYPE_ITS, 0.0, &set, &temp, &res);
    EXPECT_EQ(res(100.0, 0.0, set, 25.5), plain[4]);
}

// Large deviation coefficients, which the editor accepts up to ±1: the
// resistance solves the deviation equation to full precision, so the two
// directions agree; where the steps cannot converge there is no value.
TEST_F(RtdEquations, Its90DeviationsAreSolvedToConvergence) {
    const void* set = nullptr;
    fnptr temp = nullptr, res = nullptr;
    assign_equation(TYPE_ITS_CUSTOM, 0.0, &set, &temp, &res);
    struct Case {
        custitscoeff k;
        double t;
    };
    const Case cases[] = {
        {{0.0, 0.0, 0.5, 0.0}, 300.0},  {{0.0, 0.0, -0.9, 0.0}, 300.0}, {{0.0, 0.0, 0.3, -0.05}, 600.0},
        {{0.2, 0.0, 0.0, 0.0}, -150.0}, {{-0.6, 0.3, 0.0, 0.0}, -100.0}, {{0.0, 0.0, 0.5, 0.0}, 100.0},
    };
    for (const Case& c : cases) {
        customits = {};
        const double wr = res(c.t, 0.0, set, 25.5) / 25.5;
        // The inverse series themselves come back within 1e-4 °C; the
        // deviations add nothing to that.
        const double plain_back = temp(wr * 25.5, 0.0, set, 25.5);
        customits = c.k;
        const double w = res(c.t, 0.0, set, 25.5) / 25.5;
        const double dev = c.t < 0.01 ? c.k.a4 * (w - 1.0) + c.k.b4 * (w - 1.0) * std::log(w)
                                      : c.k.a8 * (w - 1.0) + c.k.b8 * (w - 1.0) * (w - 1.0);
        EXPECT_NEAR(w - wr, dev, 1e-11 * w) << c.t << " a8 " << c.k.a8;
        EXPECT_NEAR(temp(w * 25.5, 0.0, set, 25.5), plain_back, 1e-8) << c.t << " a8 " << c.k.a8;
    }
    // A8 0.5 at 300 °C: W = 2·Wr − 1 exactly.
    customits = {};
    const double wr = res(300.0, 0.0, set, 25.5) / 25.5;
    customits = {0.0, 0.0, 0.5, 0.0};
    EXPECT_NEAR(res(300.0, 0.0, set, 25.5), 25.5 * (2.0 * wr - 1.0), 1e-9);

    // Steps that run away give no value rather than the last iterate.
    customits = {0.0, 0.0, 1.0, 0.0};
    EXPECT_EQ(its_dev_8(2.0, ITS_DEV_STEPS), 0.0);
    EXPECT_EQ(res(300.0, 0.0, set, 25.5), NO_VALUE);
    customits = {0.0, 0.0, 0.0, 1.0};
    EXPECT_EQ(res(900.0, 0.0, set, 25.5), NO_VALUE);
}

TEST_F(RtdEquations, DeviationFunction4StopsAtANonPositiveIterate) {
    customits = {1.0, 0.0, 0.0, 0.0};
    EXPECT_EQ(its_dev_4(0.01, 2), 0.0);  // first step gives 0.01 - 0.99 < 0
    EXPECT_EQ(its_dev_4(0.0, 2), 0.0);
    EXPECT_EQ(its_dev_4(0.5, 0), 0.0);  // no step, no convergence shown
    // And the caller's W check turns that into no value.
    customits = {1.0, 0.0, 0.0, 0.0};
    calc_table_type = TYPE_ITS_CUSTOM;
    EXPECT_EQ(its_pt_resistance(-250.0, 0.0, &nomits, 1.0), -1000.0);
}

TEST_F(RtdEquations, PiecesAndSegmentsAreChosenByValue) {
    // Copper: -50 and 150 still use the middle piece.
    EXPECT_DOUBLE_EQ(cu_resistance(-50.0, 0.00427, nullptr, 1.0), 1.0 - 50.0 * 0.0042743);
    EXPECT_DOUBLE_EQ(cu_resistance(150.0, 0.00427, nullptr, 1.0), 1.0 + 150.0 * 0.0042743);
    EXPECT_DOUBLE_EQ(cu_resistance(-60.0, 0.00427, nullptr, 1.0),
                     0.117058 * (1.0 + 0.0392313 * 140.0 - 7.45044e-06 * 140.0 * 140.0));
    EXPECT_DOUBLE_EQ(cu_resistance(160.0, 0.00427, nullptr, 1.0),
                     1.641145 * (1.0 + 0.00262628 * 10.0 + 2.43732e-08 * 100.0));
    // US nickel: 260 °C is on segment 11; q = 3.17 computes index 16 and
    // takes segment 15.
    EXPECT_DOUBLE_EQ(us_ni_resistance(260.0, 0.00672, nullptr, 1.0),
                     1.43736 + 0.000801716 * 260.0 + 2.5917e-05 * 260.0 * 260.0 - 1.30033e-08 * 260.0 * 260.0 * 260.0);
    EXPECT_DOUBLE_EQ(us_ni_temperature(3.17, 0.00672, nullptr, 1.0),
                     -141.772 + 173.966 * 3.17 - 16.865 * 3.17 * 3.17 + 0.622755 * 3.17 * 3.17 * 3.17);
    // Nickel-iron: the half by the sign of T, the cubic term from the set.
    EXPECT_DOUBLE_EQ(nife_resistance(-50.0, 0.00527, &tcr527, 1.0),
                     1.0 - 50.0 * 0.00463189 + 2500.0 * 6.96196e-06 + 125000.0 * 1.72771e-08);
    EXPECT_DOUBLE_EQ(nife_resistance(50.0, 0.00527, &tcr527, 1.0),
                     1.0 + 50.0 * 0.00463189 + 2500.0 * 6.96196e-06 - 125000.0 * 5.71203e-09);
    // DIN nickel: no T³ term.
    EXPECT_DOUBLE_EQ(din_ni_resistance(100.0, 0.00618, nullptr, 100.0),
                     100.0 * (1.0 + 0.5485 + 6.65e-02 + 2.805e-03));
}

// Each family through its binding: resistance then temperature over the whole
// range both functions accept, every 0.0037 °C (finer across the copper piece
// joint). The tolerance is what the family's inverse achieves:
//   platinum CVD   1e-9 °C    (three Newton steps)
//   ITS-90         0.15 mK    (the published B and D series) from 13.8 K
//                  2 mK       below 13.8 K, where the series are extrapolated
//   copper         2e-4 °C    at the -50 °C joint of two pieces; 1e-9 elsewhere
//   nickel-iron    1e-9 °C    (0.00518, closed form); 1e-5 °C (0.00527, Newton)
//   Honeywell      1e-9 °C
//   DIN nickel     1e-9 °C    from -59.8 °C, the lowest ratio the inverse takes
//   nickel 0.00672 0.02 °C    (two independent segment fits)
TEST_F(RtdEquations, EveryFamilyRoundTripsWithinItsTolerance) {
    struct Family {
        const char* name;
        int16_t type;
        double tcr;
        double lo, hi, tol;
    };
    const Family families[] = {
        {"pt 3923", TYPE_PT, 0.003926, -200, 850, 1e-9},  {"pt 392", TYPE_PT, 0.00392, -200, 850, 1e-9},
        {"pt 391", TYPE_PT, 0.00391, -200, 850, 1e-9},    {"pt 389", TYPE_PT, 0.00389, -200, 850, 1e-9},
        {"pt 385", TYPE_PT, 0.00385, -200, 850, 1e-9},    {"pt 375", TYPE_PT, 0.00375, -200, 850, 1e-9},
        {"its", TYPE_ITS, 0.0, -259.3467, 961.78, 1.5e-4}, {"its low", TYPE_ITS, 0.0, -261, -259.3467, 2e-3},
        {"its high", TYPE_ITS, 0.0, 961.78, 965, 1.5e-4}, {"cu", TYPE_CU, 0.00427, -100, 260, 1e-9},
        {"cu joint", TYPE_CU, 0.00427, -50.001, -49.999, 2e-4}, {"nife 518", TYPE_NIFE, 0.00518, -100, 205, 1e-9},
        {"nife 527", TYPE_NIFE, 0.00527, -100, 205, 1e-5}, {"honeywell", TYPE_H, 0.00262, -100, 205, 1e-9},
        {"din ni", TYPE_NI, 0.00618, -80, 180, 1e-9},     {"ni 672", TYPE_NI, 0.00672, -80, 260, 0.02},
    };
    for (const Family& f : families) {
        const void* set = nullptr;
        fnptr temp = nullptr, res = nullptr;
        assign_equation(f.type, f.tcr, &set, &temp, &res);
        double step = (f.hi - f.lo) < 1.0 ? 1e-6 : 0.0037;
        double worst = 0.0;
        int tested = 0;
        for (long i = 0;; ++i) {
            double x = f.lo + static_cast<double>(i) * step;
            if (x > f.hi) break;
            if (f.name == std::string("cu") && x > -50.001 && x < -49.999) continue;
            double r = res(x, f.tcr, set, 100.0);
            if (r < 0.0) continue;
            double back = temp(r, f.tcr, set, 100.0);
            if (back < -273.0) continue;  // outside the inverse's ratio domain
            worst = std::fmax(worst, std::fabs(back - x));
            ++tested;
        }
        EXPECT_GT(tested, 100) << f.name;
        EXPECT_LT(worst, f.tol) << f.name;
    }
}

TEST_F(RtdEquations, AssignEquationBindsByTypeAndTcr) {
    struct Case {
        int16_t type;
        double tcr;
        const void* set;
        fnptr temp, res;
    };
    const Case cases[] = {
        {0, 0.003926, &tcr3923, pt_temperature, pt_resistance},
        {0, 0.003923, &tcr3923, pt_temperature, pt_resistance},
        {0, 0.00392, &tcr392, pt_temperature, pt_resistance},
        {0, 0.003916, &tcr392, pt_temperature, pt_resistance},
        {0, 0.00391, &tcr391, pt_temperature, pt_resistance},
        {0, 0.00389, &tcr389, pt_temperature, pt_resistance},
        {0, 0.00385, &tcr385, pt_temperature, pt_resistance},
        {0, static_cast<double>(0.00385f), &tcr385, pt_temperature, pt_resistance},
        {0, 0.00386, &tcr375, pt_temperature, pt_resistance},
        {0, 0.00375, &tcr375, pt_temperature, pt_resistance},
        {1, 0.003926, &nomits, its_pt_temperature, its_pt_resistance},
        {2, 0.0, &custompt, pt_temperature, pt_resistance},
        {3, 0.0, &nomits, its_pt_temperature, its_pt_resistance},
        {4, 0.00427, nullptr, cu_temperature, cu_resistance},
        {5, 0.00518, &tcr518, nife_temperature, nife_resistance},
        {5, 0.00527, &tcr527, nife_temperature, nife_resistance},
        {6, 0.00618, nullptr, din_ni_temperature, din_ni_resistance},
        {6, 0.00672, nullptr, us_ni_temperature, us_ni_resistance},
        {7, 0.00262, &tcr262, nife_temperature, nife_resistance},
    };
    for (const Case& c : cases) {
        const void* set = &tcr375;
        fnptr temp = cu_temperature, res = cu_resistance;
        assign_equation(c.type, c.tcr, &set, &temp, &res);
        EXPECT_EQ(calc_table_type, c.type);
        EXPECT_EQ(set, c.set) << c.type << " " << c.tcr;
        EXPECT_EQ(temp, c.temp) << c.type << " " << c.tcr;
        EXPECT_EQ(res, c.res) << c.type << " " << c.tcr;
    }
}

TEST_F(RtdEquations, AssignEquationLeavesWhatItCannotBind) {
    const void* set = &tcr385;
    fnptr temp = pt_temperature, res = pt_resistance;
    for (int16_t type : {int16_t{8}, int16_t{-1}}) {
        assign_equation(type, 0.00385, &set, &temp, &res);
        EXPECT_EQ(calc_table_type, type);
        EXPECT_EQ(set, &tcr385);
        EXPECT_EQ(temp, pt_temperature);
        EXPECT_EQ(res, pt_resistance);
    }
    // A nickel TCR of no curve: no set, the previous pair stays.
    assign_equation(TYPE_NI, 0.0065, &set, &temp, &res);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(temp, pt_temperature);
    // A nickel-iron TCR of no curve binds the pair with no set (never the
    // previous table's record, of another shape), so it gives no values.
    set = &tcr385;
    assign_equation(TYPE_NIFE, 0.005, &set, &temp, &res);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(res, nife_resistance);
    EXPECT_EQ(res(20.0, 0.005, set, 100.0), -1.0);
    EXPECT_EQ(temp(100.0, 0.005, set, 100.0), -1000.0);

    EXPECT_FALSE(curve_fits(TYPE_NIFE, 0.005));
    EXPECT_FALSE(curve_fits(TYPE_NI, 0.0065));
    EXPECT_FALSE(curve_fits(TYPE_CU, 0.2));
    EXPECT_FALSE(curve_fits(8, 0.00385));
    EXPECT_TRUE(curve_fits(TYPE_NI, 0.00618));
    EXPECT_TRUE(curve_fits(TYPE_PT, 0.0));
}

// Custom coefficients come from the user or a file; ones without a real
// solution give no value rather than NaN.
TEST_F(RtdEquations, UnsolvableCustomCoefficientsGiveNoValue) {
    custompt = {0.001, -1e-6, 0.0};  // the quadratic has no real root at this ratio
    EXPECT_EQ(pt_temperature(3.0, 0.0, &custompt, 1.0), -1000.0);
    custompt = {0.0, 0.0, 0.0};  // an unset custom set
    EXPECT_EQ(pt_temperature(2.0, 0.0, &custompt, 1.0), -1000.0);
    EXPECT_EQ(pt_temperature(0.5, 0.0, &custompt, 1.0), -1000.0);
}

}  // namespace
