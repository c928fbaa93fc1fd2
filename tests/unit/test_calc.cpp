#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/headless.h"
#include "tool/fltpt.h"
#include "watt/calc.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/totals.h"

using namespace watt;

namespace {

using Rows = std::initializer_list<std::pair<int, double>>;

// The natural-convection constants by configuration, kept apart from the
// program's tables so that a wrong entry there shows; 32-bit as it keeps them.
const float RAYLEIGH[6] = {1e9f, 1e9f, 1e9f, 1e9f, 6.4e8f, 1.9e12f};
const float FCL[6] = {0.93f, 1.00f, 0.90f, 1.00f, 1.29f, 0.65f};
const float FCT[6] = {1.0f, 1.0f, 1.3f, 1.0f, 1.5f, 1.0f};

// The convection formula evaluated on its own, to check the program's
// arrangement of it against.
struct Conv {
    double heat, ra, ff;
    bool forced;
};
enum class Flow { by_ff, laminar, turbulent };

Conv conv_ref(double ta, double ts, double area, int k, double len, double v, double lf, Flow flow = Flow::by_ff) {
    double tabs = ts + 460, tave = (ts + ta) / 2, dt = ts - ta;
    Conv r{0, 0, 0, false};
    double hf = 0;
    if (v > 0 && lf > 0) {
        r.forced = true;
        r.ff = v * lf / std::pow(tabs, 1.73);
        bool laminar = flow == Flow::by_ff ? r.ff < 0.0016 : flow == Flow::laminar;
        if (laminar) {
            hf = 0.675 * std::sqrt(v / lf);
        } else {
            double a = -8.4e-10 * std::pow(tabs, 3) + 3.15e-6 * std::pow(tabs, 2) - 0.00433 * tabs + 3.093;
            double b = -1.035e-5 * std::pow(tabs, 2) + 0.0656 * tabs + 1.783;
            hf = (a * std::pow(lf * v, 0.8) - b) / lf;
        }
    }
    r.ra = std::exp(-tave / 185) * 2360000 * dt * std::pow(len, 3);
    double hn;
    if (r.ra <= RAYLEIGH[k]) {
        hn = std::exp(-tave / 2900) * (FCL[k] * 0.3205) * std::pow(dt / len, 0.25);
    } else {
        double g = std::log(dt + 7);
        hn = FCT[k] * (-0.0275 * g * g + 0.463 * g - 0.763) * (0.6 * (dt / 2 + 530) / (dt / 2 + 460 + ta) + 0.4);
    }
    r.heat = area * std::max(hf, hn) * dt / 3.412;
    return r;
}

double warmup_ref(double m, double cp, double ti, double tf, double t) { return m * cp * (tf - ti) / (t * 3.412); }
double conduc_ref(double k, double a, double ta, double tf, double lp) { return k * a * (tf - ta) / (lp * 3.412); }
double rad_ref(double ta, double tf, double e, double a) {
    return (std::pow(tf + 460, 4) - std::pow(ta + 460, 4)) * (e * a * 1.713e-9) / 3.412;
}

// The warmup power with the losses corrected in, in long double so that it
// checks the accuracy of the 64-bit result.
double corrected_ref(long double heat_loss, long double mass, long double ta, long double ti, long double tf,
                     long double time) {
    long double hw = heat_loss / (tf - ta);
    return static_cast<double>((tf - ti) * hw / -std::expm1(-3.412L * hw * time / mass) + (ti - ta) * hw);
}

#define EXPECT_REL(actual, expected) EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-12)

class Calc : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program();
        initvar();
    }
    void TearDown() override { reset_program(); }

    // Column i made a fresh column of the type with the rows given, the
    // worksheet extended to hold it.
    static col& put(int i, int16_t type, Rows rows, int16_t config = 0) {
        col& c = column[i];
        c.type = type;
        c.autocalc = 1;
        c.config = config;
        for (int r = 1; r < NROWS; ++r) c.vars[r] = type_uses_row(type, r) ? BLANK : NOT_USED;
        for (auto [r, v] : rows) c.vars[r] = v;
        if (i >= ncol) ncol = static_cast<int16_t>(i + 1);
        return c;
    }

    // A heat typed by the user.
    static col& typed(int i, int16_t type, double heat, Rows rows = {}) {
        col& c = put(i, type, rows);
        c.autocalc = 0;
        c.vars[ROW_HEAT] = heat;
        return c;
    }

    static double heat(int i) { return column[i].vars[ROW_HEAT]; }
    static bool blank(int i) { return column[i].vars[ROW_HEAT] == BLANK; }
};

// A complete column of each type.
struct Full {
    int16_t type;
    Rows rows;
    int16_t config;
    std::initializer_list<int> required;
};
const Full FULL[] = {
    {TYPE_CONVECTION, {{1, 70}, {3, 200}, {4, 1}, {5, 1.0}, {6, 0.5}}, 3, {1, 3, 4, 5, 6}},
    {TYPE_CONDUCTION, {{1, 70}, {3, 300}, {9, 2}, {10, 1}, {11, 0.5}}, 0, {1, 3, 9, 10, 11}},
    {TYPE_RADIATION, {{1, 70}, {3, 500}, {4, 1}, {12, 0.9}}, 0, {1, 3, 4, 12}},
    {TYPE_PROCESS, {{2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {15, 50}, {16, 0.5}}, 0, {2, 3, 13, 14, 16}},
    {TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {16, 0.5}}, 0, {1, 2, 3, 13, 14, 16}},
};

}  // namespace

TEST_F(Calc, WorkedFigures) {
    struct Case {
        const char* what;
        int16_t type;
        Rows rows;
        int16_t config;
        double watts, within;
    };
    const Case cases[] = {
        {"convection, laminar, still air", TYPE_CONVECTION, {{1, 70}, {3, 200}, {4, 1}, {5, 1}, {6, 0.5}}, 3, 46.80,
         0.005},
        {"convection, laminar air flow",
         TYPE_CONVECTION,
         {{1, 70}, {3, 200}, {4, 1}, {5, 1}, {6, 0.5}, {7, 10}, {8, 1}},
         3,
         81.3,
         0.05},
        {"convection, turbulent", TYPE_CONVECTION, {{1, 70}, {3, 300}, {4, 2}, {5, 0.93}, {6, 2}}, 0, 128, 0.5},
        {"warmup", TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {16, 0.5}}, 0, 234.47, 0.005},
        {"radiation", TYPE_RADIATION, {{1, 70}, {3, 500}, {4, 1}, {12, 0.9}}, 0, 348, 0.5},
        {"conduction", TYPE_CONDUCTION, {{1, 70}, {3, 300}, {9, 2}, {10, 1}, {11, 0.5}}, 0, 16.85, 0.005},
    };
    for (const Case& c : cases) {
        put(1, c.type, c.rows, c.config);
        calc_column(1);
        EXPECT_NEAR(heat(1), c.watts, c.within) << c.what;
    }
}

TEST_F(Calc, ConvectionInEveryRegimeMatchesTheFormula) {
    struct Case {
        double ta, ts, area, len, v, lf;
        int16_t config;
        bool turbulent_natural;
        int forced;  // 0 none, 1 laminar, 2 turbulent
    };
    const Case cases[] = {
        {70, 200, 1, 0.5, BLANK, BLANK, 3, false, 0},
        {70, 300, 2, 2, BLANK, BLANK, 0, true, 0},
        {70, 200, 1, 0.5, 10, 1, 3, false, 1},
        {70, 300, 2, 2, 10, 1, 0, true, 1},
        {70, 200, 1.5, 0.5, 120, 2, 1, false, 2},
        {70, 300, 2, 2, 200, 3, 0, true, 2},
        {-40, 1500, 0.25, 3, 300, 0.5, 2, true, 1},
        {-40, 1500, 0.25, 3, 3000, 0.5, 2, true, 2},
        {-100, -20, 3, 1.5, 2, 0.2, 1, false, 1},
        {70, 250, 1, 1.2, 0, 1, 4, false, 0},    // no velocity: no forced flow
        {70, 250, 1, 1.2, 5, 0, 5, false, 0},    // no flow length either
        {20, 90, 3, 1.3, BLANK, 2, 4, false, 0},
        {70, 250, 1, 1.6, BLANK, BLANK, 4, true, 0},
        {70, 250, 1, 25, BLANK, BLANK, 5, true, 0},
        {20, 900, 3, 1.5, 2, 0.2, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ta << " to " << c.ts << " config " << c.config);
        const Conv r = conv_ref(c.ta, c.ts, c.area, c.config, c.len, c.v, c.lf);
        ASSERT_EQ(r.ra > RAYLEIGH[c.config], c.turbulent_natural);
        ASSERT_EQ(r.forced ? (r.ff < 0.0016 ? 1 : 2) : 0, c.forced);
        put(1, TYPE_CONVECTION, {{1, c.ta}, {3, c.ts}, {4, c.area}, {5, FCL[c.config]}, {6, c.len}, {7, c.v}, {8, c.lf}},
            c.config);
        calcconv(1);
        EXPECT_REL(heat(1), r.heat);
    }
}

// The double within a few steps of guess for which hits(x) holds.
template <class F>
std::optional<double> near(double guess, F hits) {
    for (int n = 0; n <= 8; ++n) {
        double up = guess, down = guess;
        for (int i = 0; i < n; ++i) {
            up = std::nextafter(up, 1e300);
            down = std::nextafter(down, -1e300);
        }
        if (hits(up)) return up;
        if (hits(down)) return down;
    }
    return std::nullopt;
}

// A Rayleigh number exactly at its threshold is laminar; a flow number
// exactly at 0.0016 is turbulent. Inputs are searched so the ties are exact.
TEST_F(Calc, ConvectionThresholdTies) {
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(testing::Message() << "config " << k);
        // With Ta = -Ts the film term is exp(0) and ra is 2360000 dt L^3,
        // L a power of two so that only one product rounds.
        const double len = k == 5 ? 16 : 2;
        const double target = RAYLEIGH[k];
        auto tie = near(target / (2360000 * len * len * len), [&](double d) { return 2360000 * d * len * len * len == target; });
        ASSERT_TRUE(tie);
        const double above = std::nextafter(*tie, 1e300);
        for (double d : {*tie, above}) {
            put(1, TYPE_CONVECTION, {{1, -d / 2}, {3, d / 2}, {4, 1}, {5, FCL[k]}, {6, len}}, static_cast<int16_t>(k));
            calcconv(1);
            const Conv r = conv_ref(-d / 2, d / 2, 1, k, len, BLANK, BLANK);
            EXPECT_EQ(r.ra > target, d == above);
            EXPECT_REL(heat(1), r.heat);
        }
    }

    volatile double seed = 660;  // Ts = 200 °F
    const double p = std::pow(static_cast<double>(seed), 1.73);
    auto tie = near(0.0016 * p, [&](double v) { return v * 1.0 / p == 0.0016; });
    ASSERT_TRUE(tie);
    const double below = std::nextafter(*tie, 0.0);
    for (double v : {*tie, below}) {
        put(1, TYPE_CONVECTION, {{1, 70}, {3, 200}, {4, 1}, {5, 1}, {6, 0.5}, {7, v}, {8, 1}}, 3);
        calcconv(1);
        const bool turbulent = v == *tie;
        EXPECT_REL(heat(1), conv_ref(70, 200, 1, 3, 0.5, v, 1, turbulent ? Flow::turbulent : Flow::laminar).heat);
        EXPECT_NE(heat(1), conv_ref(70, 200, 1, 3, 0.5, v, 1, turbulent ? Flow::laminar : Flow::turbulent).heat);
    }
}

TEST_F(Calc, ConvectionTemperatureOrder) {
    // Ambient above the surface: no value, before any arithmetic.
    change = 1;
    put(1, TYPE_CONVECTION, {{1, 201}, {3, 200}, {4, 1}, {5, 1}, {6, 0.5}, {7, 10}, {8, 1}}, 3);
    column[1].vars[ROW_HEAT] = 46.8;
    calcconv(1);
    EXPECT_TRUE(blank(1));
    EXPECT_EQ(change, 1);

    // Equal temperatures lose nothing, with or without air flow, down to
    // absolute zero where the flow number has no finite value.
    for (double t : {200.0, -460.0}) {
        for (double v : {BLANK, 10.0}) {
            change = 1;
            put(1, TYPE_CONVECTION, {{1, t}, {3, t}, {4, 1}, {5, 1}, {6, 0.5}, {7, v}, {8, 1}}, 3);
            calcconv(1);
            EXPECT_EQ(heat(1), 0.0) << t << " " << v;
            EXPECT_EQ(change, 0);
        }
    }
}

// Below absolute zero is out of range for typing, but a surface there must
// still give a number, taken as turbulent forced flow.
TEST_F(Calc, ConvectionAtAbsoluteZeroStaysFinite) {
    put(1, TYPE_CONVECTION, {{1, -470}, {3, -460}, {4, 1}, {5, 1}, {6, 0.5}, {7, 10}, {8, 1}}, 3);
    calcconv(1);
    EXPECT_TRUE(std::isfinite(heat(1)));
    EXPECT_REL(heat(1), conv_ref(-470, -460, 1, 3, 0.5, 10, 1, Flow::turbulent).heat);
    EXPECT_TRUE(std::isfinite(ssheat));
}

TEST_F(Calc, OtherFormulasMatchTheirDefinitions) {
    struct Case {
        int16_t type;
        double a, b, c, d, e;  // in the order of the reference's arguments
    };
    const Case cases[] = {
        {TYPE_WARMUP, 10, 0.2, 70, 270, 0.5},      {TYPE_WARMUP, 0.37, 0.91, -40, 1999, 0.0125},
        {TYPE_CONDUCTION, 1, 0.5, 70, 300, 2},     {TYPE_CONDUCTION, 0.25, 3.5, -460, 2000, 0.125},
        {TYPE_RADIATION, 70, 500, 0.9, 1, 0},      {TYPE_RADIATION, -460, 2000, 0.05, 12.5, 0},
        {TYPE_RADIATION, 69.5, 70, 0.9, 1, 0},
    };
    for (const Case& c : cases) {
        double expected;
        if (c.type == TYPE_WARMUP) {
            put(1, c.type, {{1, 70}, {2, c.c}, {3, c.d}, {13, c.a}, {14, c.b}, {16, c.e}});
            expected = warmup_ref(c.a, c.b, c.c, c.d, c.e);
        } else if (c.type == TYPE_CONDUCTION) {
            put(1, c.type, {{1, c.c}, {3, c.d}, {9, c.e}, {10, c.a}, {11, c.b}});
            expected = conduc_ref(c.a, c.b, c.c, c.d, c.e);
        } else {
            put(1, c.type, {{1, c.a}, {3, c.b}, {4, c.d}, {12, c.c}});
            expected = rad_ref(c.a, c.b, c.c, c.d);
        }
        calc_column(1);
        EXPECT_REL(heat(1), expected) << "type " << c.type << " " << c.a;
    }
}

// Heat flowing into the device is shown as no value, convection aside;
// no difference at all is 0 W.
TEST_F(Calc, NegativeAndZeroResults) {
    struct Case {
        int16_t type;
        Rows rows;
        bool is_blank;
    };
    const Case cases[] = {
        {TYPE_CONDUCTION, {{1, 300}, {3, 70}, {9, 2}, {10, 1}, {11, 0.5}}, true},
        {TYPE_CONDUCTION, {{1, 70}, {3, 70}, {9, 2}, {10, 1}, {11, 0.5}}, false},
        {TYPE_RADIATION, {{1, 500}, {3, 70}, {4, 1}, {12, 0.9}}, true},
        {TYPE_RADIATION, {{1, 70}, {3, 70}, {4, 1}, {12, 0.9}}, false},
        {TYPE_WARMUP, {{1, 70}, {2, 270}, {3, 70}, {13, 10}, {14, 0.2}, {16, 0.5}}, true},
        {TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 70}, {13, 10}, {14, 0.2}, {16, 0.5}}, false},
        {TYPE_PROCESS, {{2, 270}, {3, 70}, {13, 10}, {14, 0.2}, {16, 0.5}}, true},
    };
    for (const Case& c : cases) {
        change = 1;
        put(1, c.type, c.rows);
        column[1].vars[ROW_HEAT] = 99;
        calc_column(1);
        if (c.is_blank)
            EXPECT_TRUE(blank(1)) << "type " << c.type;
        else
            EXPECT_EQ(heat(1), 0.0) << "type " << c.type;
        EXPECT_EQ(change, 0) << "the formula ran";
    }
}

TEST_F(Calc, ProcessAddsLatentHeat) {
    struct Case {
        double ti, tf, latent;
        bool is_blank;
        double expected;
    };
    const double sensible = warmup_ref(10, 0.2, 70, 270, 0.5);
    const double latent = 10 * 50 / (0.5 * 3.412);
    const Case cases[] = {
        {70, 270, BLANK, false, sensible},
        {70, 270, 0.00001, false, sensible},  // not above the threshold
        {70, 270, 50, false, sensible + latent},
        {270, 70, 50, false, latent},  // a negative sensible part counts as nothing
        {270, 70, BLANK, true, 0},
        {70, 70, 50, false, latent},
    };
    for (const Case& c : cases) {
        change = 1;
        put(4, TYPE_PROCESS, {{2, c.ti}, {3, c.tf}, {13, 10}, {14, 0.2}, {15, c.latent}, {16, 0.5}});
        calcprocess(4);
        if (c.is_blank)
            EXPECT_TRUE(blank(4)) << c.ti << " " << c.latent;
        else
            EXPECT_REL(heat(4), c.expected);
        EXPECT_EQ(change, 0);
        EXPECT_EQ(ssheat, c.is_blank ? 0.0 : heat(4));
    }
}

// Any required row BLANK: the heat becomes BLANK, the totals drop it, and the
// pending change stays. Optional rows and the rows a type does not use never
// stop the calculation.
TEST_F(Calc, MissingInputs) {
    for (const Full& f : FULL) {
        SCOPED_TRACE(testing::Message() << "type " << f.type);
        for (int r : f.required) {
            put(1, f.type, f.rows, f.config);
            calc_column(1);
            ASSERT_GT(heat(1), 0);
            ASSERT_GT(totalheat, 0);
            column[1].vars[r] = BLANK;
            change = 1;
            calc_column(1);
            EXPECT_TRUE(blank(1)) << "row " << r;
            EXPECT_EQ(change, 1) << "row " << r;
            EXPECT_EQ(ssheat, 0.0) << "row " << r;
            EXPECT_EQ(wuheat, 0.0) << "row " << r;
        }
        put(1, f.type, f.rows, f.config);
        change = 1;
        calc_column(1);
        EXPECT_GT(heat(1), 0) << "optional rows may be blank";
        EXPECT_EQ(change, 0);
    }
}

// A typed heat is never overwritten and nothing else moves either.
TEST_F(Calc, TypedHeatIsLeftAlone) {
    for (const Full& f : FULL) {
        put(1, f.type, f.rows, f.config);
        column[1].autocalc = 0;
        column[1].vars[ROW_HEAT] = 1250;
        change = 1;
        ssheat = wuheat = totalheat = -7;
        calc_column(1);
        EXPECT_EQ(heat(1), 1250) << "type " << f.type;
        EXPECT_EQ(change, 1);
        EXPECT_EQ(ssheat, -7);
        EXPECT_EQ(totalheat, -7);
    }
    // A worksheet of typed heats only: recalculating it stores nothing, so
    // the totals stay as they were (as loaded from a file, say).
    for (int i = 0; i < ncol; ++i) column[i].autocalc = 0;
    recalc_all();
    EXPECT_EQ(totalheat, -7);
}

// Inputs that typing never gives (a damaged worksheet): no infinity, no NaN,
// no read outside the configuration table.
TEST_F(Calc, ImpossibleInputsGiveNoValue) {
    struct Case {
        int16_t type;
        Rows rows;
        int16_t config;
    };
    const Case cases[] = {
        {TYPE_CONDUCTION, {{1, 70}, {3, 300}, {9, 0}, {10, 1}, {11, 0.5}}, 0},
        {TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {16, 0}}, 0},
        {TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 70}, {13, 10}, {14, 0.2}, {16, 0}}, 0},
        {TYPE_PROCESS, {{2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {15, 50}, {16, 0}}, 0},
        {TYPE_CONVECTION, {{1, 70}, {3, 200}, {4, 1}, {5, 1}, {6, 0}}, 3},
        {TYPE_CONVECTION, {{1, 70}, {3, 70}, {4, 1}, {5, 1}, {6, 0}}, 3},
        {TYPE_CONVECTION, {{1, 70}, {3, 200}, {4, 1}, {5, 1}, {6, 0.5}}, 6},
        {TYPE_CONVECTION, {{1, 70}, {3, 200}, {4, 1}, {5, 1}, {6, 0.5}}, -1},
    };
    for (const Case& c : cases) {
        put(1, c.type, c.rows, c.config);
        calc_column(1);
        EXPECT_TRUE(blank(1)) << "type " << c.type << " config " << c.config;
        EXPECT_EQ(totalheat, 0.0);
    }
}

TEST_F(Calc, WarmupCorrectedForLosses) {
    // 234.47 W of warmup and a 100 W conduction loss from the same ambient.
    put(0, TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {16, 0.5}});
    typed(2, TYPE_CONDUCTION, 100);
    calcwarmup(0);
    EXPECT_EQ(ssheat, 100);
    EXPECT_NEAR(wuheat, 288.0, 0.05);
    EXPECT_REL(wuheat, corrected_ref(100, 2.0, 70, 70, 270, 0.5));
    EXPECT_EQ(totalheat, wuheat);

    // A process heat is steady but is not a loss during warmup.
    typed(4, TYPE_PROCESS, 400);
    update_totals();
    EXPECT_EQ(ssheat, 500);
    EXPECT_REL(wuheat, corrected_ref(100, 2.0, 70, 70, 270, 0.5));
    EXPECT_EQ(totalheat, 500);

    // Every loss type counts; a start above ambient adds the loss at start.
    put(0, TYPE_WARMUP, {{1, 70}, {2, 100}, {3, 270}, {13, 10}, {14, 0.2}, {16, 0.5}});
    typed(1, TYPE_CONVECTION, 30);
    typed(3, TYPE_RADIATION, 20);
    calcwarmup(0);
    const double mass = heat(0) * 3.412 * 0.5 / 170;
    EXPECT_REL(wuheat, corrected_ref(150, mass, 70, 100, 270, 0.5));
    EXPECT_EQ(ssheat, 550);
}

TEST_F(Calc, TwoWarmupColumnsWithDifferentTimes) {
    put(0, TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {16, 0.5}});
    put(5, TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 4}, {14, 0.5}, {16, 2}});
    typed(2, TYPE_CONDUCTION, 100);
    recalc_all();
    // Each column's thermal mass from its own time: 2.0 and 2.0 BTU/°F; the
    // time of the correction from the later column.
    const double mass = heat(0) * 3.412 * 0.5 / 200 + heat(5) * 3.412 * 2 / 200;
    EXPECT_NEAR(mass, 4.0, 1e-12);
    EXPECT_REL(wuheat, corrected_ref(100, mass, 70, 70, 270, 2));

    // Swapping the times moves the correction to the other one.
    column[0].vars[ROW_TIME] = 2;
    column[5].vars[ROW_TIME] = 0.5;
    recalc_all();
    EXPECT_REL(wuheat, corrected_ref(100, mass, 70, 70, 270, 0.5));
}

// Losses far too small for 1 - e^-x to survive subtraction.
TEST_F(Calc, TinyLossesStayAccurate) {
    put(0, TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 1e6}, {14, 1}, {16, 1000}});
    typed(2, TYPE_CONDUCTION, 2e-5);
    calcwarmup(0);
    const double mass = heat(0) * 3.412 * 1000 / 200;
    EXPECT_REL(wuheat, corrected_ref(2e-5, mass, 70, 70, 270, 1000));
    EXPECT_GT(wuheat, heat(0));
}

TEST_F(Calc, WhatTheTotalsLeaveOut) {
    struct Case {
        const char* what;
        int16_t type;
        double heat;
        Rows rows;
        double ss, wu;
    };
    const Case cases[] = {
        {"typed heat at the threshold", TYPE_CONDUCTION, 0.00001, {}, 0, 0},
        {"typed warmup at the threshold", TYPE_WARMUP, 0.00001, {{1, 70}, {2, 70}, {3, 270}}, 0, 0},
        {"negative typed heat", TYPE_RADIATION, -5, {}, 0, 0},
        {"unknown type", 9, 50, {}, 0, 0},
        {"just above", TYPE_CONDUCTION, 0.0000101, {}, 0.0000101, 0},
        {"warmup without losses", TYPE_WARMUP, 40, {{1, 70}, {2, 70}, {3, 270}, {16, 1}}, 0, 40},
    };
    for (const Case& c : cases) {
        reset_program();
        initvar();
        typed(2, c.type, c.heat, c.rows);
        update_totals();
        EXPECT_EQ(ssheat, c.ss) << c.what;
        EXPECT_EQ(wuheat, c.wu) << c.what;
        EXPECT_EQ(totalheat, std::max(c.ss, c.wu)) << c.what;
    }
}

// The correction needs a rise over ambient, a loss and a thermal mass;
// without any of them the warmup requirement is the plain sum.
TEST_F(Calc, CorrectionConditions) {
    struct Case {
        const char* what;
        double ta, ti, tf;
        double loss;
    };
    const Case cases[] = {
        {"no rise over ambient", 270, 70, 270, 100},
        {"rise at the threshold", 0, -100, 0.00001, 100},
        {"no loss column", 70, 70, 270, 0},
        {"no thermal mass: final equals initial", 70, 270, 270, 100},
        {"no thermal mass: final below initial", 70, 300, 270, 100},
    };
    for (const Case& c : cases) {
        reset_program();
        initvar();
        typed(0, TYPE_WARMUP, 150, {{1, c.ta}, {2, c.ti}, {3, c.tf}, {16, 0.5}});
        if (c.loss > 0) typed(2, TYPE_CONDUCTION, c.loss);
        update_totals();
        EXPECT_EQ(wuheat, 150) << c.what;
        EXPECT_EQ(totalheat, std::max(150.0, c.loss)) << c.what;
    }
}

TEST_F(Calc, TotalsAreDrawn) {
    typed(2, TYPE_CONDUCTION, 1234.5);
    update_totals();
    char buf[16];
    tool::fltpt(1234.5, buf, 10, 1e-10f, 1e10f);
    EXPECT_EQ(platform::Headless::text(33, 22, 10).substr(0, std::string(buf).size()), buf);
    EXPECT_EQ(platform::Headless::text(37, 23, 10).substr(0, std::string(buf).size()), buf);
    EXPECT_EQ(platform::Headless::text(68, 22, 1), "0");
}

// Every column by its own type, in order, and the totals from all of them.
TEST_F(Calc, RecalcAll) {
    for (int i = 0; i < 5; ++i) put(i, FULL[i].type, FULL[i].rows, FULL[i].config);
    put(5, TYPE_CONDUCTION, {{1, 70}, {3, 400}, {9, 1}, {10, 2}, {11, 0.25}});
    col& odd = put(6, 0, {});
    odd.vars[ROW_HEAT] = 77;
    typed(7, TYPE_RADIATION, 12);
    change = 1;
    recalc_all();
    EXPECT_EQ(change, 0);
    EXPECT_REL(heat(0), conv_ref(70, 200, 1, 3, 0.5, BLANK, BLANK).heat);
    EXPECT_REL(heat(1), conduc_ref(1, 0.5, 70, 300, 2));
    EXPECT_REL(heat(2), rad_ref(70, 500, 0.9, 1));
    EXPECT_REL(heat(3), warmup_ref(10, 0.2, 70, 270, 0.5) + 10 * 50 / (0.5 * 3.412));
    EXPECT_REL(heat(4), warmup_ref(10, 0.2, 70, 270, 0.5));
    EXPECT_REL(heat(5), conduc_ref(2, 0.25, 70, 400, 1));
    EXPECT_EQ(heat(6), 77);
    EXPECT_EQ(heat(7), 12);
    const double losses = heat(0) + heat(1) + heat(2) + heat(5) + 12;
    EXPECT_REL(ssheat, losses + heat(3));
    EXPECT_REL(wuheat, corrected_ref(losses, heat(4) * 3.412 * 0.5 / 200, 70, 70, 270, 0.5));
}

// The calculation sums the totals and leaves the screen to its caller, which
// is told when there is something new to show; a batch run has no screen.
TEST_F(Calc, CalculationDrawsNothing) {
    const std::string before = platform::Headless::text(33, 22, 10) + platform::Headless::text(37, 23, 10);
    put(1, TYPE_CONDUCTION, {{1, 70}, {3, 300}, {9, 1}, {10, 2}, {11, 0.5}});
    EXPECT_TRUE(calc_column(1));
    EXPECT_TRUE(recalc_all());
    EXPECT_GT(totalheat, 0);
    EXPECT_EQ(platform::Headless::text(33, 22, 10) + platform::Headless::text(37, 23, 10), before);

    column[1].autocalc = 0;
    EXPECT_FALSE(calc_column(1));
    for (int i = 0; i < ncol; ++i) column[i].autocalc = 0;
    EXPECT_FALSE(recalc_all());

    // A missing input stores no value, and that too changes the totals.
    column[1].autocalc = 1;
    column[1].vars[ROW_PATHLEN] = BLANK;
    EXPECT_TRUE(calc_column(1));
    EXPECT_EQ(totalheat, 0);
}
