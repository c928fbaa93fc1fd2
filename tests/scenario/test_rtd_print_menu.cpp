#include <string>
#include <vector>

#include "platform/cp437.h"
#include "rtd/print_menu.h"
#include "rtd/router.h"
#include "rtd_fixture.h"
#include "tool/color.h"

using namespace tool;

namespace {

// A platinum table over −328 … 1562 °F and a narrower nickel one.
const char* const CATALOGUE =
    "PQ, 100, 0.00385, -328, 1562, Platinum test table\n"
    "NQ, 100, 0.00618, -76, 356, Nickel test table\n";

int printer_calls = 0, disk_calls = 0;

struct RtdPrintMenu : RtdScreen {
    void SetUp() override { fresh(); }
    void TearDown() override {
        rtd::print_dialogs = {};
        RtdScreen::TearDown();
    }
    // A fresh program with the platinum table chosen.
    static void fresh() {
        rtd::reset_program();
        load(CATALOGUE);
        choose("PQ");
        printer_calls = disk_calls = 0;
    }

    // The print menu from the main screen; a menu left open by keys that ran
    // out in an earlier run is closed first.
    static int menu(const std::vector<int>& script) {
        close_all_windows();
        return run(script, rtd::print_table);
    }
    // The command loop over the chosen table; the keys always run out in it.
    static void loop(const std::vector<int>& script) {
        close_all_windows();
        run(script, [] {
            rtd::main_screen();
            rtd::show_status();
            rtd::router();
        });
    }
    // Line i of the print menu's window.
    static std::string menu_line(int i) { return text(17, 3 + i, 28); }
};

TEST_F(RtdPrintMenu, MenuShowsTheSettingsInTheirUnits) {
    struct Case {
        char unit;
        int16_t type;
        float incr;
        const char *units, *incr_text, *range, *type_text;
    } cases[] = {
        {'C', 0, 1.0f, "Units:                    °C"_cp, "Increments:            1.0°C"_cp,
         "Range:        -200 to 850°C "_cp, "Type of table:        T    R"},
        {'C', 1, 1.0f, "Units:                    °C"_cp, "Increments:            1.0 Ω"_cp,
         "Range:        -200 to 850°C "_cp, "Type of table:        R    T"},
        {'F', 0, 0.1f, "Units:                    °F"_cp, "Increments:            0.1°F"_cp,
         "Range:        -328 to 1562°F"_cp, "Type of table:        T    R"},
        {'F', 1, 10.0f, "Units:                    °F"_cp, "Increments:           10.0 Ω"_cp,
         "Range:        -328 to 1562°F"_cp, "Type of table:        R    T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.unit) + " type " + std::to_string(c.type));
        rtd::curset.unit = c.unit;
        rtd::curset.type = c.type;
        rtd::curset.incr = c.incr;
        EXPECT_EQ(menu({}), -1);
        EXPECT_EQ(text(16, 2, 30), std::string("┌─────── Print Table ────────┐"_cp));
        EXPECT_EQ(menu_line(0), "Print to screen             ");
        EXPECT_EQ(menu_line(1), "Print to printer            ");
        EXPECT_EQ(menu_line(2), "Print to disk               ");
        EXPECT_EQ(menu_line(3), std::string("────────────────────────────"_cp));
        EXPECT_EQ(menu_line(4), c.units);
        EXPECT_EQ(menu_line(5), c.incr_text);
        EXPECT_EQ(menu_line(6), c.range);
        EXPECT_EQ(menu_line(7), c.type_text);
        EXPECT_EQ(attr(17, 3), BOXREV);  // the bar starts on the screen item
        EXPECT_EQ(attr(26, 3), BOXREVHI);
        EXPECT_EQ(attr(17, 7), BOXHI);
        EXPECT_EQ(text(1, 25, 41), "Prints table to screen, printer, or disk.");
        fresh();
    }
}

TEST_F(RtdPrintMenu, ScreenEnterAndEscLeaveTheMenu) {
    for (auto script : {std::vector<int>{'s'}, {KEY_ENTER}, {KEY_ESC}, {'S'}}) {
        EXPECT_EQ(menu(script), 0);
        EXPECT_EQ(nwind, 0);
    }
}

// The bar passes over the rule line, so three Downs reach the units item.
TEST_F(RtdPrintMenu, BarSkipsTheRuleLine) {
    menu({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_NE(text(14, 8, 34).find(" Select Temperature Unit "), std::string::npos);
    menu({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP});
    EXPECT_EQ(attr(17, 5), BOXREV);
}

TEST_F(RtdPrintMenu, PrinterAndDiskRunTheirDialogsAndReopenTheMenu) {
    // Without the dialogs the items only reopen the menu.
    rtd::print_dialogs = {};
    for (int key : std::vector<int>{'p', 'd', 1}) {
        EXPECT_EQ(menu({key}), -1);
        EXPECT_EQ(nwind, 1);
        EXPECT_EQ(menu_line(0), "Print to screen             ");
        EXPECT_EQ(attr(17, 3), BOXREV);
    }
    rtd::print_dialogs.printer_menu = [] {
        ++printer_calls;
        EXPECT_EQ(nwind, 1);  // called over the open menu
    };
    rtd::print_dialogs.print_to_disk_menu = [] { ++disk_calls; };
    EXPECT_EQ(menu({'p', KEY_DOWN, KEY_DOWN, KEY_ENTER, 'd', KEY_ESC}), 0);
    EXPECT_EQ(printer_calls, 1);
    EXPECT_EQ(disk_calls, 2);
    EXPECT_EQ(nwind, 0);
}

TEST_F(RtdPrintMenu, UnitsAndTypeChangeTheBoundsAndTheMenu) {
    menu({'u', 'f'});
    EXPECT_EQ(rtd::curset.unit, 'F');
    EXPECT_EQ(rtd::curset.min, -328);
    EXPECT_EQ(rtd::curset.max, 1562);
    EXPECT_EQ(menu_line(4), std::string("Units:                    °F"_cp));
    EXPECT_EQ(menu_line(6), std::string("Range:        -328 to 1562°F"_cp));

    menu({'t', 'r'});
    EXPECT_EQ(rtd::curset.type, 1);
    EXPECT_EQ(rtd::curset.min, 18);  // resistance at −200 °C and 850 °C
    EXPECT_EQ(rtd::curset.max, 391);
    EXPECT_EQ(menu_line(5), std::string("Increments:            1.0 Ω"_cp));
    EXPECT_EQ(menu_line(7), "Type of table:        R    T");

    // The pickers move with the arrows and Enter as well as by letter.
    menu({'u', KEY_UP, KEY_ENTER, 't', KEY_UP, KEY_ENTER});
    EXPECT_EQ(rtd::curset.unit, 'C');
    EXPECT_EQ(rtd::curset.type, 0);
    EXPECT_EQ(rtd::curset.min, -200);
}

TEST_F(RtdPrintMenu, PickersOpenOnTheSettingInForce) {
    rtd::curset.unit = 'F';
    rtd::curset.type = 1;
    menu({'u'});
    EXPECT_EQ(text(15, 10, 2), std::string("°F"_cp));
    EXPECT_EQ(attr(15, 10), BOXREV);
    EXPECT_EQ(text(1, 25, 16), std::string("Choose °C or °F."_cp));
    menu({'t'});
    EXPECT_EQ(text(15, 13, 25), "Resistance    Temperature");
    EXPECT_EQ(attr(16, 13), BOXREV);
}

TEST_F(RtdPrintMenu, EscKeepsEachSetting) {
    rtd::curset.unit = 'F';
    rtd::curset.type = 1;
    rtd::curset.incr = 0.1f;
    menu({'u', KEY_ESC, 't', KEY_ESC, 'r', KEY_ESC, KEY_ESC});
    EXPECT_EQ(rtd::curset.unit, 'F');
    EXPECT_EQ(rtd::curset.type, 1);
    EXPECT_EQ(rtd::curset.r.from, -328);
    EXPECT_EQ(rtd::curset.r.to, 1562);
    EXPECT_EQ(rtd::curset.incr, 0.1f);  // the menu itself leaves the increment alone

    // In °C the fields show rounded values (33 °F as 1, 211 °F as 99);
    // leaving them untouched keeps the stored ends, not their round trip.
    rtd::curset.unit = 'C';
    rtd::curset.r = {33, 211};
    menu({'r'});
    EXPECT_EQ(text(15, 11, 17), "From (min. -200):");
    EXPECT_EQ(text(15, 12, 17), "To   (max.  850):");
    EXPECT_EQ(text(34, 11, 3), "1  ");
    EXPECT_EQ(text(34, 12, 3), "99 ");
    menu({'r', KEY_ESC});
    EXPECT_EQ(rtd::curset.r.from, 33);
    EXPECT_EQ(rtd::curset.r.to, 211);
    menu({'r', KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(rtd::curset.r.from, 33);
    EXPECT_EQ(rtd::curset.r.to, 211);
    // Only the edited end moves.
    menu({'r', KEY_ENTER, '9', '0', KEY_ENTER});
    EXPECT_EQ(rtd::curset.r.from, 33);
    EXPECT_EQ(rtd::curset.r.to, 194);
}

// In °C the bottom is rounded half away from zero but the top truncated
// toward zero, on both sides of 0 °C.
TEST_F(RtdPrintMenu, CelsiusRangeRoundsTheBottomAndTruncatesTheTop) {
    rtd::curset.unit = 'C';
    struct Case {
        rtd::range r;
        const char *from, *to;
    } cases[] = {
        {{33, 33}, "1  ", "0  "},        // 0.56 °C
        {{-41, -41}, "-41", "-40"},      // -40.56 °C
        {{212, 212}, "100", "100"},      // exact
    };
    for (const Case& c : cases) {
        rtd::curset.r = c.r;
        menu({'r'});
        EXPECT_EQ(text(34, 11, 3), c.from) << c.r.from;
        EXPECT_EQ(text(34, 12, 3), c.to) << c.r.to;
    }
}

TEST_F(RtdPrintMenu, IncrementPickerRemembersItsItem) {
    menu({'i', KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(rtd::curset.incr, 10.0f);
    EXPECT_EQ(menu_line(5), std::string("Increments:           10.0°C"_cp));
    menu({'i', KEY_UP, KEY_UP, KEY_ENTER});
    EXPECT_EQ(rtd::curset.incr, 0.1f);

    // A table file sets 10.0; the picker still opens on 0.1, and Esc gives it.
    rtd::curset.incr = 10.0f;
    menu({'i'});
    EXPECT_EQ(attr(15, 10), BOXREV);
    EXPECT_EQ(text(1, 25, 32), std::string("Enter table resolution (° or Ω)."_cp));
    menu({'i', KEY_ESC});
    EXPECT_EQ(rtd::curset.incr, 0.1f);

    // At start the remembered item is 1.0.
    rtd::reset_program();
    rtd::curset.incr = 10.0f;
    float got = 0;
    run({KEY_ESC}, [&] { got = rtd::get_incr(); });
    EXPECT_EQ(got, 1.0f);
}

TEST_F(RtdPrintMenu, RangeChecks) {
    const char* const NOT_GREATER = " To must be greater than from";
    const char* const TOO_LOW = " Bottom of range too low";
    const char* const TOO_HIGH = " Top of range too high";
    const char* const CLEAR = "\b\b\b\b\b\b";
    struct Case {
        const char* table;
        char unit;
        const char *from, *to;
        const char* error;  // null when the range is taken
        int16_t r_from, r_to;
    } cases[] = {
        {"PQ", 'C', "0", "100", nullptr, 32, 212},
        {"PQ", 'C', "-200", "850", nullptr, -328, 1562},
        {"PQ", 'C', "100", "100", NOT_GREATER, -328, 1562},
        {"PQ", 'C', "-201", "850", TOO_LOW, -328, 1562},  // −329.8 °F
        {"PQ", 'F', "-328", "1562", nullptr, -328, 1562},
        {"PQ", 'F', "-329", "1562", TOO_LOW, -328, 1562},
        {"PQ", 'F', "0", "1563", TOO_HIGH, -328, 1562},
        {"PQ", 'F', "-400", "-500", NOT_GREATER, -328, 1562},  // order before the limits
        {"PQ", 'F', "50 or so", "100", nullptr, 50, 100},       // the leading number counts
        {"NQ", 'F', "-77", "356", TOO_LOW, -76, 356},           // the current table's limits
        {"NQ", 'F', "-76", "357", TOO_HIGH, -76, 356},
        // Text that is not a whole number is refused.
        {"PQ", 'F', "abc", "100", NOT_GREATER, -328, 1562},
        {"PQ", 'F', "0", "-", NOT_GREATER, -328, 1562},
        {"PQ", 'F', CLEAR, "100", NOT_GREATER, -328, 1562},
        // Numbers past 16 bits are out of range, not wrapped into it.
        {"PQ", 'F', "-65000", "1000", TOO_LOW, -328, 1562},
        {"PQ", 'F', "66000", "67000", TOO_HIGH, -328, 1562},
        {"PQ", 'F', "0", "999999999999", TOO_HIGH, -328, 1562},
        {"PQ", 'C', "-30000", "100", TOO_LOW, -328, 1562},
        {"PQ", 'C', "0", "20000", TOO_HIGH, -328, 1562},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.from + " to " + c.to + " " + c.unit);
        fresh();
        choose(c.table);
        rtd::curset.unit = c.unit;
        int status =
            run(keys({c.from, KEY_ENTER, c.to, KEY_ENTER}), [] { rtd::get_range(&rtd::curset.r, rtd::curset.unit); });
        if (c.error) {
            EXPECT_EQ(status, -1);  // waiting in the error window
            EXPECT_TRUE(shows(16, c.error)) << text(1, 16, 80);
            EXPECT_TRUE(shows(17, " Press Return "));
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(nwind, 0);
        }
        EXPECT_EQ(rtd::curset.r.from, c.r_from);
        EXPECT_EQ(rtd::curset.r.to, c.r_to);
    }
}

TEST_F(RtdPrintMenu, CommandLoopRedrawsWithTheNewSettings) {
    loop(keys({'p', 'r', "0", KEY_ENTER, "100", KEY_ENTER, 'i', KEY_DOWN, KEY_ENTER, KEY_ESC}));
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(text(1, 2, 20), std::string(" T (°C)   R  (Ω)    "_cp));
    EXPECT_EQ(text(1, 3, 16), "    0.0  100.000");
    EXPECT_EQ(text(1, 4, 16), "   10.0  103.903");
    EXPECT_EQ(text(1, 13, 16), std::string(16, ' '));
    EXPECT_EQ(text(1, 14, 16), "  100.0  138.505");
    EXPECT_EQ(text(1, 15, 16), std::string(16, ' '));  // past the range's end
    EXPECT_EQ(text(1, 25, 48), "Press the highlighted letter or PageUp/PageDown.");

    // Alt+P, and a page paged down starts again at the range's start.
    rtd::curset.r = {-328, 1562};
    rtd::curset.incr = 1.0f;
    loop({KEY_PGDN, KEY_ALT_P, 't', 'r', 'u', 'f', KEY_ENTER});
    EXPECT_EQ(text(1, 2, 20), std::string(" R  (Ω)   T (°F)    "_cp));
    EXPECT_EQ(text(1, 3, 16), "                ");  // 10 Ω is below the table
    EXPECT_EQ(text(21, 3, 16), "   30.0 -279.684");
}

}  // namespace
