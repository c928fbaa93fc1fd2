// The heater figures of a total: Ohm's law and the three-phase relations,
// margin, watt density, rounding up to a common size, and the size list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "tool/datafile.h"
#include "watt/heater.h"

using namespace watt;
namespace fs = std::filesystem;

namespace {

heater_settings with(int16_t phase, double volts, int16_t elements, double margin = 0) {
    heater_settings s;
    s.phase = phase;
    s.volts = volts;
    s.elements = elements;
    s.margin = margin;
    return s;
}

const std::vector<double> SIZES = {100, 250, 500, 1000, 1250, 9000};

}  // namespace

// The balanced-load equations of the heater makers' wiring guides:
//   Watlow, "Delta and Wye Circuit Equations: typical 3-phase wiring
//   diagrams and equations for resistive heaters",
//   http://www.watlow.com/reference/equations/0101.cfm
//     wye:   IP = IL, VP = VL/1.73, W = VL²/R = 3·VP²/R = 1.73·VL·IL
//     delta: IP = IL/1.73, VP = VL, W = 3·VL²/R = 1.73·VL·IL
//   Chromalox, "Technical Information: Electrical Fundamentals & Three
//   Phase Calculations" (I-36): Ohm's law, R = V²/W, I = W/V.
// Worked here for the guides' usual case, three 3000 W elements on 480 V
// (the guides round √3 to 1.73; these figures keep it whole):
//   delta: R = 3·480²/9000 = 76.8 Ω, IL = 9000/(√3·480) = 10.83 A,
//          IP = IL/√3 = 6.25 A = 3000/480;
//   wye:   R = 480²/9000 = 25.6 Ω, VP = 277.1 V, IL = IP = 10.83 A;
// and the same three 76.8 Ω elements in wye give a third of the delta
// power: 3000 W.
TEST(Heater, OhmsLawAndTheThreePhaseRelationsOfTheWiringGuides) {
    struct Case {
        const char* what;
        heater_settings s;
        double total;
        double amps, element_volts, element_watts, ohms;
    } cases[] = {
        {"single 240 V, one element", with(PHASE_SINGLE, 240, 1), 2000, 8.3333, 240, 2000, 28.8},
        {"single 120 V, two in parallel", with(PHASE_SINGLE, 120, 2), 1000, 8.3333, 120, 500, 28.8},
        {"delta 480 V, three 3000 W", with(PHASE_DELTA, 480, 3), 9000, 10.8253, 480, 3000, 76.8},
        {"wye 480 V, three 3000 W", with(PHASE_WYE, 480, 3), 9000, 10.8253, 277.1281, 3000, 25.6},
        {"wye 480 V, the delta's elements", with(PHASE_WYE, 480, 3), 3000, 3.6084, 277.1281, 1000, 76.8},
        {"wye 208 V, six 1000 W", with(PHASE_WYE, 208, 6), 6000, 16.6543, 120.0889, 1000, 14.4213},
    };
    for (const Case& c : cases) {
        const heater_figures f = heater_figures_for(c.total, c.s, SIZES);
        EXPECT_NEAR(f.line_current, c.amps, 5e-4) << c.what;
        EXPECT_NEAR(f.element_volts, c.element_volts, 5e-4) << c.what;
        EXPECT_NEAR(f.element_watts, c.element_watts, 1e-9) << c.what;
        EXPECT_NEAR(f.element_ohms, c.ohms, 5e-4) << c.what;
        EXPECT_FALSE(f.unbalanced) << c.what;
    }
    // The phase current of the delta: each element across the full line.
    const heater_figures d = heater_figures_for(9000, with(PHASE_DELTA, 480, 3), SIZES);
    EXPECT_NEAR(d.element_volts / d.element_ohms, 6.25, 1e-9);
    EXPECT_NEAR(d.line_current / std::sqrt(3.0), 6.25, 1e-9);
}

TEST(Heater, ThreePhaseWithElementsThatDoNotShareEvenlyIsFlagged) {
    struct Case {
        int16_t phase, elements;
        bool unbalanced;
    } cases[] = {{PHASE_WYE, 4, true},     {PHASE_DELTA, 2, true},   {PHASE_DELTA, 1, true},
                 {PHASE_WYE, 6, false},    {PHASE_DELTA, 9, false},  {PHASE_SINGLE, 4, false}};
    for (const Case& c : cases)
        EXPECT_EQ(heater_figures_for(1000, with(c.phase, 480, c.elements), SIZES).unbalanced, c.unbalanced)
            << c.phase << " " << c.elements;
}

TEST(Heater, TheRatingAddsTheMarginAndRoundsUpToTheNextCommonSize) {
    struct Case {
        double total, margin;
        double rating;
        std::optional<double> size;
    } cases[] = {
        {1000, 20, 1200, 1250},
        {1000, 0, 1000, 1000},           // a size itself stays
        {2500.0 / 3, 20, 1000, 1000},    // 1000 and a rounding error
        {833.34, 20, 1000.008, 1250},    // above by more than rounding
        {50, 20, 60, 100},               // below the smallest
        {8000, 12.5, 9000, 9000},        // the largest
        {8000, 12.6, 9008, std::nullopt},  // above the largest
        {0, 20, 0, std::nullopt},        // nothing to heat
    };
    for (const Case& c : cases) {
        heater_settings s;
        s.margin = c.margin;
        const heater_figures f = heater_figures_for(c.total, s, SIZES);
        EXPECT_NEAR(f.rating, c.rating, 1e-9) << c.total << " +" << c.margin << "%";
        EXPECT_EQ(f.next_size, c.size) << c.total << " +" << c.margin << "%";
    }
    EXPECT_EQ(next_size(10, {}), std::nullopt);
    EXPECT_EQ(START_HEATER.margin, 20);
    // A total next to nothing (a damaged or odd file) has no resistance to
    // show, as none has; never an infinite one.
    for (double total : {0.0, 1e-305, 5e-324})
        EXPECT_EQ(heater_figures_for(total, heater_settings{}, SIZES).element_ohms, 0) << total;
}

TEST(Heater, WattDensityOnTheElementSurfaceInTheUnitSystemInForce) {
    heater_settings s = with(PHASE_SINGLE, 240, 2);
    s.surface = SURFACE_TUBULAR;
    s.length = 10.0 / 12;   // 10 in heated length
    s.diameter = 0.5 / 12;  // 1/2 in sheath
    // 1000 W on each of two elements of π · 0.5 · 10 = 15.708 in².
    const heater_figures f = heater_figures_for(2000, s, SIZES);
    ASSERT_TRUE(f.density_w_in2);
    EXPECT_NEAR(*f.density_w_in2, 63.662, 5e-4);
    EXPECT_NEAR(*f.density_w_cm2, 63.662 / 6.4516, 5e-4);
    struct Shown {
        int16_t dimunit;
        double value;
        const char* unit;
    } shown[] = {{0, 63.662, "W/in²"_cp}, {1, 63.662, "W/in²"_cp}, {2, 9.8676, "W/cm²"_cp}};
    for (const Shown& u : shown) {
        std::optional<shown_density> d = density_in_units(f, u.dimunit);
        ASSERT_TRUE(d) << u.dimunit;
        EXPECT_NEAR(d->value, u.value, 5e-4) << u.dimunit;
        EXPECT_STREQ(d->unit, u.unit) << u.dimunit;
    }

    s.surface = SURFACE_TYPED;
    s.area = 0.1;  // 14.4 in², length and diameter no longer count
    EXPECT_NEAR(*heater_figures_for(2000, s, SIZES).density_w_in2, 1000 / 14.4, 1e-9);

    // No surface, or one of no size: no density rather than a division by 0.
    for (auto [kind, area, diameter] : {std::tuple{SURFACE_NONE, 0.1, 0.1}, std::tuple{SURFACE_TYPED, 0.0, 0.1},
                                        std::tuple{SURFACE_TUBULAR, 0.1, 0.0}}) {
        heater_settings t = s;
        t.surface = kind;
        t.area = area;
        t.diameter = diameter;
        const heater_figures g = heater_figures_for(2000, t, SIZES);
        EXPECT_FALSE(g.density_w_in2) << kind;
        EXPECT_FALSE(density_in_units(g, 1)) << kind;
    }
}

TEST(Heater, TheSizeListReadsAscendingRatingsAndNamesTheLineThatIsNot) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<double> watts;
        const char* problem;
    } cases[] = {
        {"comments, blanks, CR LF, tabs", "; sizes\r\n\r\n  100\r\n\t250 \r\n;more\n1e3\n", {100, 250, 1000}, ""},
        {"no line end at the end", "100\n200", {100, 200}, ""},
        {"not a number", "100\n2OO\n", {}, "Line 2 of data file WATTSIZE.DAT is not a rating in watts."},
        {"text after it", "100 W\n", {}, "Line 1 of data file WATTSIZE.DAT is not a rating in watts."},
        {"zero", "; c\n0\n", {}, "Line 2 of data file WATTSIZE.DAT is not a rating in watts."},
        {"negative", "-100\n", {}, "Line 1 of data file WATTSIZE.DAT is not a rating in watts."},
        {"not finite", "inf\n", {}, "Line 1 of data file WATTSIZE.DAT is not a rating in watts."},
        {"descending", "100\n250\n200\n", {}, "Line 3 of data file WATTSIZE.DAT is not above the rating before it."},
        {"twice", "100\n\n100\n", {}, "Line 3 of data file WATTSIZE.DAT is not above the rating before it."},
        {"only comments", "; nothing\n\n", {}, "No usable line in data file WATTSIZE.DAT."},
        {"empty", "", {}, "No usable line in data file WATTSIZE.DAT."},
    };
    for (const Case& c : cases) {
        const size_list l = parse_size_list(tool::data_lines(c.text));
        EXPECT_EQ(l.watts, c.watts) << c.what;
        EXPECT_EQ(l.problem, c.problem) << c.what;
    }
}

TEST(Heater, AMissingOrUnreadableSizeFileIsAProblemToShowNotACrash) {
    const fs::path dir = fs::temp_directory_path() / ("heater_sizes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_EQ(read_size_list((dir / "WATTSIZE.DAT").string()).problem, "Cannot open data file WATTSIZE.DAT.");
    EXPECT_EQ(read_size_list("").problem, "Cannot open data file WATTSIZE.DAT.");
    EXPECT_EQ(read_size_list(dir.string()).problem, "Cannot read data file WATTSIZE.DAT.");
    fs::remove_all(dir);

    // The shipped list, as the build places it and as the program finds it.
    const size_list shipped = read_size_list(std::string(KAVEX_SAMPLES) + "/WATTSIZE.DAT");
    EXPECT_EQ(shipped.problem, "");
    EXPECT_GE(shipped.watts.size(), 20u);
    reset_heater();
    EXPECT_EQ(common_sizes().watts, shipped.watts);
}
