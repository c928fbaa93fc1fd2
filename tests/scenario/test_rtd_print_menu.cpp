#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/print_menu.h"
#include "rtd/program.h"
#include "rtd/router.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/keys.h"

using namespace tool;
using platform::Headless;

namespace {

// A platinum table over −328 … 1562 °F and a narrower nickel one.
const char* const CATALOGUE =
    "PQ, 100, 0.00385, -328, 1562, Platinum test table\n"
    "NQ, 100, 0.00618, -76, 356, Nickel test table\n";

std::vector<int> typed(const std::string& s) { return {s.begin(), s.end()}; }
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int printer_calls = 0, disk_calls = 0;

struct RtdPrintMenu : ::testing::Test {
    void SetUp() override { fresh(); }
    // A fresh program with the fixture catalogue and its first table chosen.
    static void fresh() {
        rtd::reset_program();
        char name[] = "/tmp/rtd_print_menu_XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        FILE* f = fdopen(fd, "w");
        std::fputs(CATALOGUE, f);
        std::fclose(f);
        int n = rtd::read_tables(name);
        unlink(name);
        ASSERT_EQ(n, 2);
        choose(0);
        printer_calls = disk_calls = 0;
    }
    void TearDown() override {
        rtd::print_dialogs = {};
        rtd::reset_program();
    }

    // Chooses table i in the chooser, as the user does.
    static void choose(int i) {
        std::vector<int> keys(static_cast<size_t>(i), KEY_DOWN);
        keys.push_back(KEY_ENTER);
        Headless hl(keys);
        ASSERT_EQ(hl.run(rtd::select_table), 0);
    }
    // The print menu from the main screen; a menu left open by keys that ran
    // out in an earlier run is closed first.
    static int menu(const std::vector<int>& keys) {
        close_all_windows();
        Headless hl(keys);
        return hl.run(rtd::print_table);
    }
    // The command loop over the chosen table; the keys always run out in it.
    static void loop(const std::vector<int>& keys) {
        close_all_windows();
        Headless hl(keys);
        hl.run([] {
            rtd::main_screen();
            rtd::show_status();
            rtd::router();
        });
    }
    static std::string text(int col, int row, int len) { return Headless::text(col, row, len); }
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
        EXPECT_EQ(Headless::attr(17, 3), BOXREV);  // the bar starts on the screen item
        EXPECT_EQ(Headless::attr(26, 3), BOXREVHI);
        EXPECT_EQ(Headless::attr(17, 7), BOXHI);
        EXPECT_EQ(text(1, 25, 41), "Prints table to screen, printer, or disk.");
        fresh();
    }
}

TEST_F(RtdPrintMenu, ScreenEnterAndEscLeaveTheMenu) {
    for (auto keys : {std::vector<int>{'s'}, {KEY_ENTER}, {KEY_ESC}, {'S'}}) {
        EXPECT_EQ(menu(keys), 0);
        EXPECT_EQ(nwind, 0);
    }
}

// The bar passes over the rule line, so three Downs reach the units item.
TEST_F(RtdPrintMenu, BarSkipsTheRuleLine) {
    menu({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_NE(text(14, 8, 34).find(" Select Temperature Unit "), std::string::npos);
    menu({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP});
    EXPECT_EQ(Headless::attr(17, 5), BOXREV);
}

TEST_F(RtdPrintMenu, PrinterAndDiskRunTheirDialogsAndReopenTheMenu) {
    // Without the dialogs the items only reopen the menu.
    for (int key : std::vector<int>{'p', 'd', 1}) {
        EXPECT_EQ(menu({key}), -1);
        EXPECT_EQ(nwind, 1);
        EXPECT_EQ(menu_line(0), "Print to screen             ");
        EXPECT_EQ(Headless::attr(17, 3), BOXREV);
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
    EXPECT_EQ(Headless::attr(15, 10), BOXREV);
    EXPECT_EQ(text(1, 25, 16), std::string("Choose °C or °F."_cp));
    menu({'t'});
    EXPECT_EQ(text(15, 13, 25), "Resistance    Temperature");
    EXPECT_EQ(Headless::attr(16, 13), BOXREV);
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

TEST_F(RtdPrintMenu, IncrementPickerRemembersItsItem) {
    menu({'i', KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(rtd::curset.incr, 10.0f);
    EXPECT_EQ(menu_line(5), std::string("Increments:           10.0°C"_cp));
    menu({'i', KEY_UP, KEY_UP, KEY_ENTER});
    EXPECT_EQ(rtd::curset.incr, 0.1f);

    // A table file sets 10.0; the picker still opens on 0.1, and Esc gives it.
    rtd::curset.incr = 10.0f;
    menu({'i'});
    EXPECT_EQ(Headless::attr(15, 10), BOXREV);
    EXPECT_EQ(text(1, 25, 32), std::string("Enter table resolution (° or Ω)."_cp));
    menu({'i', KEY_ESC});
    EXPECT_EQ(rtd::curset.incr, 0.1f);

    // At start the remembered item is 1.0.
    rtd::reset_program();
    rtd::curset.incr = 10.0f;
    Headless hl({KEY_ESC});
    float got = 0;
    hl.run([&] { got = rtd::get_incr(); });
    EXPECT_EQ(got, 1.0f);
}

TEST_F(RtdPrintMenu, RangeChecks) {
    const char* const NOT_GREATER = " To must be greater than from";
    const char* const TOO_LOW = " Bottom of range too low";
    const char* const TOO_HIGH = " Top of range too high";
    const std::vector<int> CLEAR(6, KEY_BACKSPACE);
    struct Case {
        int table;
        char unit;
        std::vector<int> from, to;
        const char* error;  // null when the range is taken
        int16_t r_from, r_to;
    } cases[] = {
        {0, 'C', typed("0"), typed("100"), nullptr, 32, 212},
        {0, 'C', typed("-200"), typed("850"), nullptr, -328, 1562},
        {0, 'C', typed("100"), typed("100"), NOT_GREATER, -328, 1562},
        {0, 'C', typed("-201"), typed("850"), TOO_LOW, -328, 1562},  // −329.8 °F
        {0, 'F', typed("-328"), typed("1562"), nullptr, -328, 1562},
        {0, 'F', typed("-329"), typed("1562"), TOO_LOW, -328, 1562},
        {0, 'F', typed("0"), typed("1563"), TOO_HIGH, -328, 1562},
        {0, 'F', typed("-400"), typed("-500"), NOT_GREATER, -328, 1562},  // order before the limits
        {0, 'F', typed("50 or so"), typed("100"), nullptr, 50, 100},       // the leading number counts
        {1, 'F', typed("-77"), typed("356"), TOO_LOW, -76, 356},           // the current table's limits
        {1, 'F', typed("-76"), typed("357"), TOO_HIGH, -76, 356},
        // Text that is not a whole number is refused.
        {0, 'F', typed("abc"), typed("100"), NOT_GREATER, -328, 1562},
        {0, 'F', typed("0"), typed("-"), NOT_GREATER, -328, 1562},
        {0, 'F', CLEAR, typed("100"), NOT_GREATER, -328, 1562},
        // Numbers past 16 bits are out of range, not wrapped into it.
        {0, 'F', typed("-65000"), typed("1000"), TOO_LOW, -328, 1562},
        {0, 'F', typed("66000"), typed("67000"), TOO_HIGH, -328, 1562},
        {0, 'F', typed("0"), typed("999999999999"), TOO_HIGH, -328, 1562},
        {0, 'C', typed("-30000"), typed("100"), TOO_LOW, -328, 1562},
        {0, 'C', typed("0"), typed("20000"), TOO_HIGH, -328, 1562},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from.begin(), c.from.end()) + " to " + std::string(c.to.begin(), c.to.end()) +
                     " " + c.unit);
        fresh();
        if (c.table) choose(c.table);
        rtd::curset.unit = c.unit;
        Headless hl(c.from + std::vector<int>{KEY_ENTER} + c.to + std::vector<int>{KEY_ENTER});
        int status = hl.run([] { rtd::get_range(&rtd::curset.r, rtd::curset.unit); });
        if (c.error) {
            EXPECT_EQ(status, -1);  // waiting in the error window
            EXPECT_NE(Headless::row_text(16).find(c.error), std::string::npos) << Headless::row_text(16);
            EXPECT_NE(Headless::row_text(17).find(" Press Return "), std::string::npos);
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(nwind, 0);
        }
        EXPECT_EQ(rtd::curset.r.from, c.r_from);
        EXPECT_EQ(rtd::curset.r.to, c.r_to);
    }
}

TEST_F(RtdPrintMenu, CommandLoopRedrawsWithTheNewSettings) {
    loop(std::vector<int>{'p', 'r'} + typed("0") + std::vector<int>{KEY_ENTER} + typed("100") +
         std::vector<int>{KEY_ENTER, 'i', KEY_DOWN, KEY_ENTER, KEY_ESC});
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
