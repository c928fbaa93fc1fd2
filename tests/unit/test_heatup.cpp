// The heat-up curve: the warmup total's promise on the sample worksheets,
// the linear model against its closed form, the column model against a far
// finer integration, and the cases where the final temperature is never
// reached.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/source_samples.h"
#include "watt/calc.h"
#include "watt/heatup.h"
#include "watt/wat_file.h"

using namespace watt;
namespace fs = std::filesystem;

namespace {

struct Sample {
    std::string name;
    worksheet ws;
    double wuheat;  // as the totals sum it afresh
};

// Every sample worksheet whose totals count losses and a warmup.
std::vector<Sample> samples_with_losses() {
    std::vector<Sample> out;
    const worksheet kept = sheet;
    for (const fs::directory_entry& e : fs::directory_iterator(SOURCE_SAMPLES)) {
        if (e.path().extension() != ".WAT") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        wat_contents c{};
        c.ws = start_worksheet();
        EXPECT_TRUE(decode_wat(bytes.str(), c)) << e.path();
        const warmup_terms w = warmup_terms_of(c.ws.column, c.ws.ncol);
        if (!(w.hw > 0) || !(w.thermal_mass > 0)) continue;
        sheet = c.ws;
        sum_totals();
        out.push_back({e.path().filename().string(), c.ws, wuheat});
    }
    sheet = kept;
    return out;
}

heatup_problem problem_of(const Sample& s, double power) {
    std::string why;
    std::optional<heatup_problem> p = heatup_problem_of(s.ws.column, s.ws.ncol, power, &why);
    EXPECT_TRUE(p) << s.name << ": " << why;
    return p ? *p : heatup_problem{};
}

// T(t) = T∞ - (T∞ - Ti)·e^(-t/τ), τ = m·c/hw (hours with hw in BTU/hr/°F).
double closed_form(const heatup_problem& p, double t) {
    const double steady = p.ta + p.power / p.hw;
    const double tau = p.thermal_mass / (BTUH_PER_WATT * p.hw);
    return steady - (steady - p.ti) * std::exp(-t / tau);
}

}  // namespace

TEST(Heatup, TheWarmupRequirementReachesTheFinalTemperatureAtTheWarmupTime) {
    const std::vector<Sample> all = samples_with_losses();
    ASSERT_GE(all.size(), 6u);
    for (const Sample& s : all) {
        const heatup_problem p = problem_of(s, s.wuheat);
        const heatup_curve c = heatup(p);
        ASSERT_TRUE(c.linear.time_to_final) << s.name;
        EXPECT_NEAR(*c.linear.time_to_final / p.time, 1, 0.001) << s.name;
        EXPECT_NEAR(c.linear.at_warmup_time, p.tf, 0.01) << s.name;
        // The losses at the final temperature are the worksheet's under
        // both models: the columns' heats are computed there.
        const warmup_terms w = warmup_terms_of(s.ws.column, s.ws.ncol);
        EXPECT_NEAR(losses_at(p, loss_model::linear, p.tf), w.heat_loss, 1e-9 * w.heat_loss) << s.name;
        EXPECT_NEAR(losses_at(p, loss_model::columns, p.tf), w.heat_loss, 1e-9 * w.heat_loss) << s.name;
    }
}

TEST(Heatup, TheLinearCurveIsItsClosedFormEverywhere) {
    for (const Sample& s : samples_with_losses()) {
        const heatup_problem base = problem_of(s, s.wuheat);
        // The warmup power, a weak and a strong heater, and one that only
        // just keeps the final temperature.
        for (double power : {s.wuheat, 0.3 * s.wuheat, 3 * s.wuheat, base.hw * (base.tf - base.ta)}) {
            const heatup_problem p = problem_of(s, power);
            const heatup_curve c = heatup(p, {.samples = 1000});
            ASSERT_EQ(c.samples.size(), 1000u);
            EXPECT_EQ(c.samples.front().time, 0);
            EXPECT_EQ(c.samples.front().linear, p.ti);
            EXPECT_DOUBLE_EQ(c.samples.back().time, c.span);
            double worst = 0;
            for (const heatup_sample& x : c.samples) worst = std::max(worst, std::fabs(x.linear - closed_form(p, x.time)));
            EXPECT_LT(worst, 0.01) << s.name << " at " << power << " W";
            EXPECT_NEAR(*c.linear.steady, p.ta + power / p.hw, 1e-9 * std::fabs(*c.linear.steady)) << s.name;
        }
    }
}

TEST(Heatup, TheColumnCurveAgreesWithAnIntegrationOfAHundredTimesSmallerSteps) {
    for (const Sample& s : samples_with_losses()) {
        for (double power : {s.wuheat, 0.5 * s.wuheat, 2 * s.wuheat}) {
            const heatup_problem p = problem_of(s, power);
            const heatup_curve c = heatup(p, {.samples = 200});
            ASSERT_GT(c.steps, 0);
            // The steps counts both models, so this is finer still.
            const double fine = c.span / c.steps / 100;
            const heatup_curve ref = heatup(p, {.samples = 200, .span = c.span, .fixed_step = fine});
            double worst = 0;
            for (size_t i = 0; i < c.samples.size(); ++i)
                worst = std::max(worst, std::fabs(c.samples[i].columns - ref.samples[i].columns));
            EXPECT_LT(worst, 0.1) << s.name << " at " << power << " W";
            EXPECT_NEAR(c.columns.at_warmup_time, ref.columns.at_warmup_time, 0.1) << s.name;
        }
    }
}

TEST(Heatup, RadiationMakesTheColumnModelSettleLowerThanTheLinearOne) {
    // REFLOW's platen radiates from 288 sq in: at its steady temperature
    // the T⁴ losses outgrow the straight line through the final one.
    for (const Sample& s : samples_with_losses()) {
        if (s.name != "REFLOW.WAT") continue;
        const heatup_problem p = problem_of(s, s.wuheat);
        const heatup_curve c = heatup(p);
        ASSERT_TRUE(c.columns.steady && c.linear.steady);
        EXPECT_LT(*c.columns.steady, *c.linear.steady);
        EXPECT_NEAR(losses_at(p, loss_model::columns, *c.columns.steady), p.power, 1e-6 * p.power);
        // The body heats faster early on, losing less than the line below tf.
        ASSERT_TRUE(c.columns.time_to_final);
        EXPECT_LT(*c.columns.time_to_final, *c.linear.time_to_final);
        EXPECT_GT(c.columns.at_warmup_time, p.tf);
        return;
    }
    FAIL() << "REFLOW.WAT not among the samples";
}

TEST(Heatup, APowerBelowTheSteadyNeedNeverReachesTheFinalTemperature) {
    for (const Sample& s : samples_with_losses()) {
        const heatup_problem at_tf = problem_of(s, s.wuheat);
        const double need = at_tf.hw * (at_tf.tf - at_tf.ta);  // the losses at tf
        for (double power : {0.5 * need, need}) {
            const heatup_problem p = problem_of(s, power);
            const heatup_curve c = heatup(p);
            EXPECT_FALSE(c.linear.reaches_final()) << s.name << " at " << power << " W";
            ASSERT_TRUE(c.linear.steady);
            EXPECT_LE(*c.linear.steady, p.tf + 1e-9) << s.name;
            for (const heatup_sample& x : c.samples) EXPECT_LE(x.linear, *c.linear.steady + 1e-6) << s.name;
            if (power < need) {
                EXPECT_FALSE(c.columns.reaches_final()) << s.name;
                EXPECT_LT(*c.columns.steady, p.tf) << s.name;
                // Long enough to show it level off: five time constants.
                EXPECT_NEAR(c.samples.back().linear, *c.linear.steady, 0.01 * (*c.linear.steady - p.ti)) << s.name;
            }
        }
    }
}

TEST(Heatup, WithoutLossesTheBodyRisesStraightAndHasNoSteadyTemperature) {
    // 10 lb of 0.2 BTU/lb·°F, 70 to 270 °F: 234.47 W takes half an hour.
    const heatup_problem p{234.47, 70, 70, 270, 0.5, 2.0, 0, {}};
    const heatup_curve c = heatup(p, {.samples = 11});
    for (const heatup_outcome* o : {&c.linear, &c.columns}) {
        EXPECT_FALSE(o->steady);
        ASSERT_TRUE(o->time_to_final);
        EXPECT_NEAR(*o->time_to_final, 2.0 * 200 / (BTUH_PER_WATT * 234.47), 1e-9);
        EXPECT_NEAR(o->at_warmup_time, 70 + 234.47 * BTUH_PER_WATT * 0.5 / 2.0, 1e-6);
    }
    for (const heatup_sample& x : c.samples) EXPECT_NEAR(x.linear, 70 + 234.47 * BTUH_PER_WATT * x.time / 2.0, 1e-6);
    EXPECT_NEAR(c.span, 2 * 0.5, 1e-3);  // twice the later of the two times
}

TEST(Heatup, ABodyAlreadyAtOrAboveTheFinalTemperatureTakesNoTime) {
    for (double ti : {270.0, 300.0}) {
        const heatup_problem p{100, 70, ti, 270, 0.5, 2.0, 0.5, {}};
        const heatup_curve c = heatup(p);
        EXPECT_EQ(c.linear.time_to_final, 0.0) << ti;
        EXPECT_EQ(c.columns.time_to_final, 0.0) << ti;
        EXPECT_GT(c.span, 0) << ti;
        // It settles at 270 °F, where 100 W meets 0.5 W/°F over 70 °F.
        EXPECT_NEAR(c.samples.back().linear, 270, 0.5) << ti;
    }
}

TEST(Heatup, ABodyStartingBelowAmbientGainsFromItsSurroundings) {
    // Conduction and convection to air at 70 °F, from 0 °F: below ambient
    // the losses are gains, and the column model runs through ambient
    // smoothly.
    worksheet ws = start_worksheet();
    col& conv = ws.column[1];
    conv.vars[ROW_AMB] = 70;
    conv.vars[ROW_TF] = 150;
    conv.vars[ROW_SAREA] = 2;
    conv.vars[ROW_CHARLEN] = 0.5;
    conv.config = 3;
    conv.vars[ROW_CONFIG] = fcl[3];
    col& cond = ws.column[2];
    cond.vars[ROW_AMB] = 70;
    cond.vars[ROW_TF] = 150;
    cond.vars[ROW_PATHLEN] = 1;
    cond.vars[ROW_CONDUCTIVITY] = 2;
    cond.vars[ROW_CAREA] = 0.2;
    col& warm = ws.column[0];
    for (auto [row, v] : {std::pair{ROW_AMB, 70.0}, {ROW_INIT, 0.0}, {ROW_TF, 150.0}, {ROW_MASS, 5.0},
                          {ROW_SPHEAT, 0.2}, {ROW_TIME, 0.5}})
        warm.vars[row] = v;
    const worksheet kept = sheet;
    sheet = ws;
    recalc_all();
    ws = sheet;
    sheet = kept;
    ASSERT_GT(ws.column[1].vars[ROW_HEAT], 0);
    ASSERT_GT(ws.column[2].vars[ROW_HEAT], 0);

    const heatup_problem p = *heatup_problem_of(ws.column, ws.ncol, 50);
    EXPECT_EQ(loss_at(conv, 70), 0);
    EXPECT_LT(loss_at(ws.column[1], 20), 0);
    EXPECT_LT(losses_at(p, loss_model::columns, 0), 0);
    const heatup_curve c = heatup(p, {.samples = 400});
    for (size_t i = 1; i < c.samples.size(); ++i) {
        EXPECT_GT(c.samples[i].columns, c.samples[i - 1].columns) << i;
        EXPECT_GT(c.samples[i].linear, c.samples[i - 1].linear) << i;
    }
    const heatup_curve ref = heatup(p, {.samples = 400, .span = c.span, .fixed_step = c.span / c.steps / 100});
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(c.samples[i].columns, ref.samples[i].columns, 0.1) << i;
}

TEST(Heatup, ATypedLossHeatScalesWithItsRiseOverAmbient) {
    worksheet ws = start_worksheet();
    col& warm = ws.column[0];
    for (auto [row, v] : {std::pair{ROW_AMB, 70.0}, {ROW_INIT, 70.0}, {ROW_TF, 270.0}, {ROW_MASS, 10.0},
                          {ROW_SPHEAT, 0.2}, {ROW_TIME, 0.5}})
        warm.vars[row] = v;
    col& typed = ws.column[2];  // conduction, its heat typed
    typed.autocalc = 0;
    typed.vars[ROW_AMB] = 70;
    typed.vars[ROW_TF] = 270;
    typed.vars[ROW_HEAT] = 100;
    const worksheet kept = sheet;
    sheet = ws;
    recalc_all();
    ws = sheet;
    sheet = kept;
    const heatup_problem p = *heatup_problem_of(ws.column, ws.ncol, 300);
    ASSERT_EQ(p.losses.size(), 1u);
    EXPECT_NEAR(losses_at(p, loss_model::columns, 170), 50, 1e-9);
    EXPECT_NEAR(losses_at(p, loss_model::columns, 370), 150, 1e-9);
    EXPECT_NEAR(p.hw, 0.5, 1e-12);
}

TEST(Heatup, AWorksheetWithNothingToHeatOrAPowerOfNothingIsRefusedWithItsReason) {
    worksheet ws = start_worksheet();  // nothing entered: no warmup heat
    std::string why;
    EXPECT_FALSE(heatup_problem_of(ws.column, ws.ncol, 500, &why));
    EXPECT_EQ(why, "No warmup column with a heat and a temperature rise: nothing to heat up.");
    for (double power : {0.0, -5.0, std::nan(""), HUGE_VAL}) {
        why.clear();
        EXPECT_FALSE(heatup_problem_of(ws.column, ws.ncol, power, &why)) << power;
        EXPECT_EQ(why, "The installed power must be more than 0 watts.") << power;
    }
}
