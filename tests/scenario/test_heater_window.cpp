// The heater window on F7 over a sample worksheet: the figures it shows,
// its settings and their refusals, the screen given back on Esc, and the
// heat-up curve as a chart or, where no graphics can be shown, a table.
#include <cmath>
#include <string>

#include "../support/source_samples.h"
#include "platform/adapter.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "tool/box.h"
#include "tool/fltpt.h"
#include "tool/records.h"
#include "watt/heater.h"
#include "watt/heater_window.h"
#include "watt/heatup.h"
#include "watt/heatup_view.h"
#include "watt/file_menu.h"
#include "watt/units.h"
#include "watt_fixture.h"

using namespace tool;
using namespace watt;

namespace {

// Lines of the window: the settings from line 3 (margin), the figures
// under the rule.
constexpr int PHASE = 5, SURFACE = 7, POWER = 9;
constexpr int RATING = 12, CURRENT = 13, OHMS = 14, DENSITY = 15, SIZE = 16, TIME = 18, AT_WARMUP = 19,
              STEADY = 20, NOTE = 21;
constexpr int VALUE_X = 41, SECOND_X = 53;

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<int> typed(const std::string& s, int end = KEY_ENTER) {
    std::vector<int> k(s.begin(), s.end());
    k.push_back(end);
    return k;
}
std::vector<int> downs(int n) { return std::vector<int>(static_cast<size_t>(n), KEY_DOWN); }

// Off the description row (its editor keeps function keys), then F7.
const std::vector<int> OPEN = {KEY_DOWN, KEY_F7};

std::string trim(const std::string& s) { return std::string(tool::trim_blanks(s)); }

std::string shown(double v) {
    char buf[16];
    tool::fltpt(v, buf, 10, 1e-10f, 1e10f);
    return trim(buf);
}

struct HeaterWindow : WattScreen {
    void SetUp() override {
        WattScreen::SetUp();
        read("REFLOW.WAT");
    }
    void read(const char* name) {
        reset_program();
        platform::Headless hl;
        std::string path = (SOURCE_SAMPLES / name).string();
        hl.run([&] { ASSERT_TRUE(read_table(path.c_str())); });
        anychange = 0;
    }
    // The keys over the command loop in a front end of the given kind.
    int run(const std::vector<int>& keys, platform::ColorMode mode = platform::ColorMode::truecolor,
            bool graphics = true) {
        platform::Headless hl(keys, mode);
        if (!graphics) hl.show_title(false);  // starting graphics fails
        return hl.run([] {
            open_screen();
            router();
        });
    }
    static std::string value(int line, int x = VALUE_X) { return trim(text(x, line, 10)); }

    struct Screen {
        std::vector<std::string> rows;
        std::vector<int> attrs;
        bool operator==(const Screen&) const = default;
    };
    static Screen screen() {
        Screen s;
        for (int r = 1; r <= 25; ++r) {
            s.rows.push_back(platform::Headless::row_text(r));
            for (int c = 1; c <= 80; ++c) s.attrs.push_back(attr(c, r));
        }
        return s;
    }
};

}  // namespace

TEST_F(HeaterWindow, ShowsTheFiguresOfTheWorksheet) {
    ASSERT_EQ(run(OPEN), -1);
    const double rating = totalheat * 1.2;
    EXPECT_EQ(text(11, RATING, 21), "Heater rating, watts:");
    EXPECT_EQ(value(RATING), shown(rating));
    EXPECT_EQ(value(CURRENT), shown(rating / 240));
    EXPECT_EQ(value(OHMS), shown(240.0 * 240 / rating));
    EXPECT_EQ(text(11, DENSITY, 20), "Watt density, W/in²:"_cp);
    EXPECT_EQ(value(DENSITY), "");  // no surface given yet
    std::optional<double> size = next_size(rating, common_sizes().watts);
    ASSERT_TRUE(size);
    EXPECT_GE(*size, rating);
    EXPECT_EQ(value(SIZE), shown(*size));

    // The heat-up of the rating under both models, in the display units
    // (minutes, °F).
    std::optional<heatup_problem> p = heatup_problem_of(column, ncol, rating);
    ASSERT_TRUE(p);
    heatup_options o;
    o.samples = 401;
    heatup_curve c = heatup(*p, o);
    ASSERT_TRUE(c.linear.time_to_final && c.columns.time_to_final);
    EXPECT_EQ(value(TIME), shown(*c.linear.time_to_final * 60));
    EXPECT_EQ(value(TIME, SECOND_X), shown(*c.columns.time_to_final * 60));
    EXPECT_EQ(value(AT_WARMUP), shown(c.linear.at_warmup_time));
    EXPECT_EQ(value(AT_WARMUP, SECOND_X), shown(c.columns.at_warmup_time));
    ASSERT_TRUE(c.linear.steady && c.columns.steady);
    EXPECT_EQ(value(STEADY), shown(*c.linear.steady));
    EXPECT_EQ(value(STEADY, SECOND_X), shown(*c.columns.steady));
    EXPECT_EQ(trim(text(11, NOTE, 57)), "");
    // The key bar names the window's key, and still fits the line.
    EXPECT_NE(platform::Headless::row_text(1).find("F7:Heater F10:Exit"), std::string::npos);
}

TEST_F(HeaterWindow, TooLittlePowerNeverReachesTheFinalTemperature) {
    // Installed power typed (entry 6) below what the losses take at the
    // final temperature; the rating comes back when the field is cleared.
    ASSERT_EQ(run(OPEN + downs(6) + typed("100")), -1);
    EXPECT_DOUBLE_EQ(installed_watts, 100);
    EXPECT_EQ(value(TIME), "never");
    EXPECT_EQ(value(TIME, SECOND_X), "never");
    EXPECT_EQ(trim(text(11, NOTE, 57)), "With either model it never reaches the final temperature.");
    EXPECT_EQ(trim(text(11, 17, 30)), "Heat-up with " + shown(100) + " W:");
    // The steady temperatures lie below the final one.
    EXPECT_LT(std::stod(value(STEADY)), 450);
    EXPECT_LT(std::stod(value(STEADY, SECOND_X)), 450);

    ASSERT_EQ(run(OPEN + downs(6) + std::vector<int>{KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER}), -1);
    EXPECT_EQ(installed_watts, 0);
    EXPECT_EQ(value(POWER), shown(totalheat * 1.2));
    EXPECT_EQ(trim(text(11, NOTE, 57)), "");
}

TEST_F(HeaterWindow, EscGivesTheScreenBackAndChangesNothing) {
    ASSERT_EQ(run({KEY_DOWN}), -1);
    const Screen before = screen();
    // Straight out; and out after a look at the curve.
    for (const auto& keys : {OPEN + std::vector<int>{KEY_ESC}, OPEN + downs(7) + std::vector<int>{KEY_ENTER, 'x', KEY_ESC}}) {
        ASSERT_EQ(run(keys), -1);
        EXPECT_TRUE(screen() == before);
        EXPECT_EQ(anychange, 0);
        EXPECT_TRUE(heater == START_HEATER);
    }
}

TEST_F(HeaterWindow, SettingsAreEditedAndMarkTheWorksheetChanged) {
    // Margin, voltage, phase by its letter, elements, a typed surface.
    ASSERT_EQ(run(OPEN + typed("35") + typed("480") + std::vector<int>{KEY_ENTER, 'd'} + typed("6") + typed("2") +
                  std::vector<int>{KEY_ESC}),
              -1);
    EXPECT_DOUBLE_EQ(heater.margin, 35);
    EXPECT_DOUBLE_EQ(heater.volts, 480);
    EXPECT_EQ(heater.phase, PHASE_DELTA);
    EXPECT_EQ(heater.elements, 6);
    EXPECT_EQ(heater.surface, SURFACE_TYPED);
    EXPECT_FLOAT_EQ(static_cast<float>(heater.area), 2.0f / 144);
    EXPECT_EQ(anychange, 1);

    // Opened again: the settings and what they give are shown.
    anychange = 0;
    ASSERT_EQ(run(OPEN), -1);
    const double rating = totalheat * 1.35;
    EXPECT_EQ(trim(text(VALUE_X, PHASE, 20)), "3-phase delta");
    EXPECT_EQ(value(RATING), shown(rating));
    EXPECT_EQ(value(CURRENT), shown(rating / (std::sqrt(3.0) * 480)));
    EXPECT_EQ(value(OHMS), shown(480.0 * 480 / (rating / 6)));
    EXPECT_EQ(value(DENSITY), shown(rating / 6 / 2));  // W/in² of one element
    EXPECT_EQ(trim(text(SECOND_X, CURRENT, 12)), "");   // six elements load three phases evenly

    // In centimetres a tubular element of 25 cm by 1 cm; the density in W/cm².
    // Four elements on three phases are unbalanced.
    dimunit = 2;
    ASSERT_EQ(run(OPEN + downs(3) + typed("4") + std::vector<int>{KEY_DOWN, KEY_ENTER} + typed("25") + typed("1")), -1);
    EXPECT_EQ(heater.surface, SURFACE_TUBULAR);
    EXPECT_NEAR(heater.length, 25 / 30.48, 1e-6);
    EXPECT_NEAR(heater.diameter, 1 / 30.48, 1e-6);
    EXPECT_EQ(text(11, DENSITY, 20), "Watt density, W/cm²:"_cp);
    EXPECT_EQ(value(DENSITY), shown(rating / 4 / (M_PI * 25 * 1)));
    EXPECT_EQ(trim(text(SECOND_X, CURRENT, 12)), "unbalanced");
    EXPECT_EQ(text(11, SURFACE, 24), "Element surface, sq cm: ");
}

TEST_F(HeaterWindow, BadInputIsRefusedWithItsMessage) {
    struct Case {
        int entry;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, "150", " The margin must be 0 to 100 %"},
        {0, "-1", " The margin must be 0 to 100 %"},
        {0, "12x", " Not a number: 12x"},
        {1, "0", " The supply voltage must be 1 to 50000 volts"},
        {1, "", " The supply voltage must be 1 to 50000 volts"},
        {3, "2.5", " The number of elements must be a whole number, 1 to 999"},
        {3, "1000", " The number of elements must be a whole number, 1 to 999"},
        {6, "-5", " The installed power must be above 0 and at most 1e9 watts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in entry " + std::to_string(c.entry));
        read("REFLOW.WAT");
        // Clear the offered text first, then type.
        std::vector<int> keys = OPEN + downs(c.entry) + std::vector<int>(12, KEY_BACKSPACE) + typed(c.typed);
        ASSERT_EQ(run(keys), -1);  // waiting in the error window
        EXPECT_NE(platform::Headless::row_text(16).find(c.message), std::string::npos)
            << platform::Headless::row_text(16);
        EXPECT_TRUE(heater == START_HEATER);
        EXPECT_EQ(installed_watts, 0);
    }
    // Zero or negative dimensions of a tubular element give no surface.
    ASSERT_EQ(run(OPEN + downs(5) + std::vector<int>{KEY_ENTER} + typed("0") + typed("1")), -1);
    EXPECT_NE(platform::Headless::row_text(16).find(" Length and diameter must both be above zero"), std::string::npos);
    EXPECT_EQ(heater.surface, SURFACE_NONE);
}

TEST_F(HeaterWindow, WithoutAWarmupColumnThereIsNoCurveAndItSaysWhy) {
    // A tank of process heat: power to install, nothing to warm up. The
    // whole reason shows, over the window's two note lines.
    read("TANK.WAT");
    std::string why;
    ASSERT_FALSE(heatup_problem_of(column, ncol, 1000.0, &why));
    ASSERT_GT(why.size(), 57u);
    ASSERT_EQ(run(OPEN), -1);
    EXPECT_EQ(trim(text(11, NOTE, 57)) + " " + trim(text(11, NOTE + 1, 57)), why);
    reset_program();
    initvar();
    ASSERT_EQ(run(OPEN + downs(7) + std::vector<int>{KEY_ENTER}), -1);
    EXPECT_EQ(value(TIME), "");
    // The curve entry says so in an error window rather than draw nothing.
    EXPECT_NE(platform::Headless::row_text(16).find("No curve"), std::string::npos);
}

TEST_F(HeaterWindow, CurveIsAChartWhereGraphicsShowElseATable) {
    const std::vector<int> curve = OPEN + downs(7) + std::vector<int>{KEY_ENTER};
    // The chart as heatup_chart draws it, shown while the key is awaited and
    // taken away however the wait ends.
    std::optional<heatup_problem> p = heatup_problem_of(column, ncol, totalheat * 1.2);
    ASSERT_TRUE(p);
    heatup_options o;
    o.samples = 401;
    ASSERT_TRUE(platform::register_fonts());
    platform::Framebuffer want(platform::VGA);
    draw_chart(want, heatup_chart(*p, heatup(*p, o)));
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : want.pixels()) h = (h ^ b) * 1099511628211ull;
    for (const auto& keys : {curve, curve + std::vector<int>{KEY_ESC}}) {
        platform::Headless hl(keys);
        hl.run([] {
            open_screen();
            router();
        });
        ASSERT_EQ(hl.graphics_frames().size(), 1u);
        EXPECT_EQ(hl.graphics_frames()[0].pixels_hash, h);
        EXPECT_EQ(hl.graphics(), nullptr);
        EXPECT_EQ(text(11, RATING, 21), "Heater rating, watts:");  // the window under it as it was
    }
    bool titled = false;
    for (const auto& t : want.text_lines()) titled |= t.text.starts_with("Heat-up of REFLOW.WAT with ");
    EXPECT_TRUE(titled);

    // Monochrome, or a terminal that cannot show graphics: the table.
    for (bool mono : {true, false}) {
        SCOPED_TRACE(mono ? "mono" : "no graphics");
        ASSERT_EQ(run(curve, mono ? platform::ColorMode::mono : platform::ColorMode::truecolor, mono), -1);
        // Three columns of 15, right-justified, from column 16.
        EXPECT_EQ(text(16, 3, 45), "  Time, minutes     Linear, °F    Columns, °F"_cp);
        EXPECT_EQ(trim(text(16, 4, 15)), "0");
        EXPECT_EQ(trim(text(31, 4, 15)), "70");
        EXPECT_EQ(trim(text(46, 4, 15)), "70");
        EXPECT_NE(platform::Headless::row_text(21).find("Final temperature: 450 °F"_cp), std::string::npos);
        EXPECT_NE(platform::Headless::row_text(22).find("Reached: linear "), std::string::npos);
        // Temperatures at or above the final one are highlighted.
        EXPECT_EQ(attr(45, 4), BOX);
        EXPECT_EQ(attr(45, 19), BOXHI);
        EXPECT_EQ(attr(31, 19), BOX);  // the blanks in front are not
    }
}
