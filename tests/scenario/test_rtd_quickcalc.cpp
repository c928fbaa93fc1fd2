#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "rtd/calc.h"
#include "rtd/quickcalc.h"
#include "rtd/router.h"
#include "rtd_fixture.h"
#include "tool/color.h"

using namespace tool;

namespace {

struct QuickCalc : RtdScreen {
    void SetUp() override {
        RtdScreen::SetUp();
        load_shipped();
        choose("P1");  // 100 Ω, 0.00385, −328 … 1562 °F
    }
    static void fahrenheit() {
        rtd::curset.unit = 'F';
        rtd::set_min_max();
    }
    static int calc(const std::vector<int>& script) { return run(script, rtd::calculate); }
    static std::string resistance() { return trimmed(49, 3, 11); }
    static std::string temperature() { return trimmed(49, 4, 11); }
    static std::string leads() { return trimmed(49, 5, 11); }
    static std::string slope() { return trimmed(49, 6, 11); }
    // The line being edited: 0 resistance, 1 temperature, 2 leads, -1 none.
    static int editing() {
        for (int i = 0; i < 3; ++i)
            if (attr(49, 3 + i) == BOXREV) return i;
        return -1;
    }
    // The window's lines from row 3 on, as far as its frame.
    static std::vector<std::string> window_lines() {
        std::vector<std::string> lines;
        for (int row = 3; row <= 25 && text(30, row, 1) == "│"_cp; ++row) lines.push_back(trimmed(31, row, 29));
        return lines;
    }
};

TEST_F(QuickCalc, OpensOnTheResistanceAtZeroDegrees) {
    struct Case {
        char unit;
        const char* label;
        const char* temp;
    } cases[] = {{'C', "Temperature (°C):"_cp, "0"}, {'F', "Temperature (°F):"_cp, "32"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        rtd::curset.unit = c.unit;
        ASSERT_EQ(calc({}), -1);
        EXPECT_EQ(text(40, 2, 11), " Calculate ");
        EXPECT_EQ(text(31, 3, 15), "Resistance (Ω):"_cp);
        EXPECT_EQ(text(31, 4, 17), c.label);
        EXPECT_EQ(resistance(), "100");
        EXPECT_EQ(temperature(), c.temp);
        EXPECT_EQ(editing(), 0);
        EXPECT_EQ(trimmed(1, 25, 50), "Enter known value; other is calculated.");
        tool::close_all_windows();
    }
}

TEST_F(QuickCalc, ConvertsBothWaysAndTheArrowMovesOnAfterAValidValue) {
    calc(keys({"138.5055", KEY_DOWN}));
    EXPECT_EQ(resistance(), "138.5055");
    EXPECT_EQ(temperature(), "100");
    EXPECT_EQ(editing(), 1);

    calc(keys({"138.5055", KEY_DOWN, "-100", KEY_UP}));
    EXPECT_EQ(temperature(), "-100");
    EXPECT_EQ(resistance(), "60.25584");
    EXPECT_EQ(editing(), 0);

    // Return computes and stays on the line.
    calc(keys({"138.5055", KEY_ENTER}));
    EXPECT_EQ(temperature(), "100");
    EXPECT_EQ(editing(), 0);
}

TEST_F(QuickCalc, WorksInFahrenheit) {
    fahrenheit();
    calc(keys({KEY_DOWN, "212", KEY_ENTER}));
    EXPECT_EQ(resistance(), "138.5055");
    EXPECT_EQ(temperature(), "212");
    EXPECT_EQ(editing(), 1);

    calc(keys({"138.5055", KEY_ENTER}));
    EXPECT_EQ(temperature(), "212");
}

TEST_F(QuickCalc, OutOfRangeShowsTheMessageAndKeepsTheTexts) {
    calc(keys({"0", KEY_DOWN}));
    EXPECT_EQ(text(27, 16, 28), " Value is out of table range");
    EXPECT_TRUE(shows(15, " Error "));
    EXPECT_TRUE(shows(17, " Press Return "));

    // After Return the same line is edited again with the old texts; Down
    // after a rejected value does not move on.
    calc(keys({"0", KEY_DOWN, KEY_ENTER}));
    EXPECT_EQ(resistance(), "100");
    EXPECT_EQ(temperature(), "0");
    EXPECT_EQ(editing(), 0);
}

TEST_F(QuickCalc, ResistancesWithoutATemperatureInRangeAreRefused) {
    // Text that is no number is refused; 1e999 is infinite; 391.1 Ω lies beyond the
    // curve; 390.5 Ω is on it but above 850 °C.
    for (const char* typed : {"0", "abc", "nan", "inf", "1e999", "-5", "391.1", "390.5"}) {
        SCOPED_TRACE(typed);
        calc(keys({typed, KEY_DOWN, KEY_ENTER}));
        EXPECT_EQ(resistance(), "100");
        EXPECT_EQ(temperature(), "0");
        EXPECT_EQ(editing(), 0);
        tool::close_all_windows();
    }
}

TEST_F(QuickCalc, TemperaturesAreCheckedAgainstTheTableRangeInTheUnitShown) {
    struct Case {
        char unit;
        const char* typed;
        bool accepted;
    } cases[] = {
        {'C', "850", true},      {'C', "850.01", false}, {'C', "-200", true},     {'C', "-200.01", false},
        {'F', "1562", true},     {'F', "1562.1", false}, {'F', "-328", true},     {'F', "-328.1", false},
        {'C', "1e999", false},   {'C', "-1e999", false}, {'C', "abc", false},     {'C', "nan", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.unit) + " " + c.typed);
        rtd::curset.unit = c.unit;
        calc(keys({KEY_DOWN, c.typed, KEY_ENTER, KEY_ENTER}));
        EXPECT_EQ(temperature(), c.accepted ? c.typed : (c.unit == 'C' ? "0" : "32"));
        EXPECT_EQ(editing(), 1);
        tool::close_all_windows();
    }
}

TEST_F(QuickCalc, ANumberIsReadWholeOrRefused) {
    // A decimal comma is a decimal point.
    calc(keys({KEY_DOWN, "123,4", KEY_ENTER}));
    EXPECT_EQ(temperature(), "123,4");
    EXPECT_EQ(resistance(), "147.349");
    calc(keys({"147,349", KEY_ENTER}));
    EXPECT_EQ(temperature(), "123.3999");
    // Anything else that is not a number keeps both texts and says so.
    calc(keys({KEY_DOWN, KEY_BACKSPACE, KEY_ENTER}));
    EXPECT_TRUE(shows(16, " No number typed"));
    tool::close_all_windows();
    for (const char* typed : {"3kg", "1,2,3", "1.2.3", "two", "1 5"}) {
        SCOPED_TRACE(typed);
        calc(keys({KEY_DOWN, typed, KEY_ENTER}));
        EXPECT_TRUE(shows(16, std::string(" Not a number: ") + typed));
        calc(keys({KEY_DOWN, typed, KEY_ENTER, KEY_ENTER}));
        EXPECT_EQ(temperature(), "0");
        EXPECT_EQ(resistance(), "100");
        EXPECT_EQ(editing(), 1);
        tool::close_all_windows();
    }
}

TEST_F(QuickCalc, TheRangeIsTheTablesNotThePrintRange) {
    rtd::curset.r = {32, 212};
    rtd::set_min_max();
    calc(keys({KEY_DOWN, "500", KEY_ENTER}));
    EXPECT_EQ(temperature(), "500");
    EXPECT_EQ(resistance(), "280.9775");
}

TEST_F(QuickCalc, EscClosesAtOnceWithoutComputing) {
    std::string before = text(30, 3, 31);
    EXPECT_EQ(calc(keys({"138.5055", KEY_ESC})), 0);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(text(30, 3, 31), before);
}

// Equations that give no finite value: that is out of range, never shown.
double no_number(double, double, const void*, double) { return std::numeric_limits<double>::quiet_NaN(); }
double infinite(double, double, const void*, double) { return std::numeric_limits<double>::infinity(); }
double no_number_but_at_zero(double t, double, const void*, double) { return t == 0.0 ? 100.0 : no_number(0, 0, nullptr, 0); }

TEST_F(QuickCalc, ANonFiniteResultIsOutOfRange) {
    rtd::curset.rtd_resistance = no_number_but_at_zero;
    calc(keys({KEY_DOWN, "10", KEY_ENTER}));
    EXPECT_EQ(text(27, 16, 28), " Value is out of table range");
    calc(keys({KEY_DOWN, "10", KEY_ENTER, KEY_ENTER}));
    EXPECT_EQ(resistance(), "100");
    EXPECT_EQ(temperature(), "0");
    tool::close_all_windows();

    rtd::curset.rtd_temperature = infinite;
    calc(keys({"100", KEY_ENTER}));
    EXPECT_EQ(text(27, 16, 28), " Value is out of table range");
    tool::close_all_windows();

    rtd::curset.rtd_resistance = no_number;
    calc({});
    EXPECT_EQ(resistance(), "0");
}

TEST_F(QuickCalc, ShowsWhatADegreeIsWorthAndEachClassBandAtTheValue) {
    auto expect = [](char unit, const std::vector<int>& script, const std::vector<std::string>& lines) {
        SCOPED_TRACE(lines[1]);
        rtd::curset.unit = unit;
        calc(script);
        EXPECT_EQ(window_lines(), lines);
        tool::close_all_windows();
    };
    expect('C', {},
           {"Resistance (Ω):   100"_cp, "Temperature (°C): 0"_cp, "Leads (Ω):        0"_cp,
            "dR/dt (Ω/°C):     0.39083"_cp, "AA  ±0.100 °C   ±0.039 Ω"_cp, "A   ±0.150 °C   ±0.059 Ω"_cp,
            "B   ±0.300 °C   ±0.117 Ω"_cp, "C   ±0.600 °C   ±0.234 Ω"_cp, ""});
    // Past the film ranges the bands hold for wire-wound elements only;
    // past the class's own range there is none.
    expect('C', keys({KEY_DOWN, "350", KEY_ENTER}),
           {"Resistance (Ω):   229.7161"_cp, "Temperature (°C): 350"_cp, "Leads (Ω):        0"_cp,
            "dR/dt (Ω/°C):     0.3504"_cp, "AA  class not defined here", "A   ±0.850 °C   ±0.298 Ω *"_cp,
            "B   ±2.050 °C   ±0.718 Ω"_cp, "C   ±4.100 °C   ±1.437 Ω"_cp, "* wire-wound elements only"});
    expect('C', keys({"390", KEY_ENTER}),
           {"Resistance (Ω):   390"_cp, "Temperature (°C): 848.3565"_cp, "Leads (Ω):        0"_cp,
            "dR/dt (Ω/°C):     0.29284"_cp, "AA  class not defined here", "A   class not defined here",
            "B   class not defined here", "C   class not defined here", ""});
    // In °F: per degree F.
    expect('F', keys({KEY_DOWN, "212", KEY_ENTER}),
           {"Resistance (Ω):   138.5055"_cp, "Temperature (°F): 212"_cp, "Leads (Ω):        0"_cp,
            "dR/dt (Ω/°F):     0.21071"_cp, "AA  ±0.486 °F   ±0.102 Ω"_cp, "A   ±0.630 °F   ±0.133 Ω"_cp,
            "B   ±1.440 °F   ±0.303 Ω"_cp, "C   ±2.880 °F   ±0.607 Ω"_cp, ""});
}

TEST_F(QuickCalc, OtherTablesShowTheirSlopeAndNoClasses) {
    choose("N2");
    calc({});
    EXPECT_EQ(window_lines(), (std::vector<std::string>{"Resistance (Ω):   120"_cp, "Temperature (°C): 0"_cp,
                                                        "Leads (Ω):        0"_cp, "dR/dt (Ω/°C):     0.70792"_cp}));
}

TEST_F(QuickCalc, TheLeadsComeOffTheMeasuredResistance) {
    // A resistance typed is the one measured; with 1.2 ohms of leads the
    // element has 138.6 ohms.
    calc(keys({KEY_DOWN, KEY_DOWN, "1.2", KEY_UP, KEY_UP, "139.8", KEY_ENTER}));
    EXPECT_EQ(leads(), "1.2");
    EXPECT_EQ(resistance(), "139.8");
    EXPECT_EQ(temperature(), "100.2492");
    EXPECT_EQ(editing(), 0);
    // Leads typed after it: the same measured resistance, another
    // temperature (Down on the temperature line now moves on).
    calc(keys({KEY_DOWN, "100", KEY_DOWN, "1.2", KEY_ENTER}));
    EXPECT_EQ(resistance(), "138.5055");
    EXPECT_EQ(temperature(), "96.83763");
    EXPECT_EQ(editing(), 2);
    // A temperature typed gives what the instrument measures through them;
    // a negative three-wire imbalance is taken too.
    calc(keys({KEY_DOWN, KEY_DOWN, "-0.5", KEY_UP, "100", KEY_ENTER}));
    EXPECT_EQ(resistance(), "138.0055");
    EXPECT_EQ(editing(), 1);
    // Leads that leave the measured resistance no temperature in range are
    // refused and stay as they were.
    calc(keys({KEY_DOWN, KEY_DOWN, "100", KEY_ENTER}));
    EXPECT_EQ(text(27, 16, 28), " Value is out of table range");
    calc(keys({KEY_DOWN, KEY_DOWN, "100", KEY_ENTER, KEY_ENTER}));
    EXPECT_EQ(leads(), "0");
    EXPECT_EQ(temperature(), "0");
    EXPECT_EQ(editing(), 2);
}

TEST_F(QuickCalc, TheCommandLoopOpensIt) {
    run({'q'}, [] {
        rtd::main_screen();
        rtd::router();
    });
    EXPECT_TRUE(shows(2, " Calculate "));
    EXPECT_EQ(resistance(), "100");
}

}  // namespace
