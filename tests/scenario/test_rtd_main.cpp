#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/argv.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/program.h"
#include "tool/color.h"
#include "tool/keys.h"

using namespace tool;

namespace {

struct RtdMain : ::testing::Test {
    void SetUp() override { rtd::reset_program(); }
    void TearDown() override { rtd::reset_program(); }

    // Starts the program as main does and runs the keys; -1 when they ran out.
    static int start(const std::vector<int>& keys) {
        platform::Headless hl(keys);
        Argv args({"rtd"});
        return hl.run([&] { rtd::rtd_main(args.argc(), args.argv()); });
    }
    static std::string text(int col, int row, int len) { return platform::Headless::text(col, row, len); }
    static int attr(int col, int row) { return platform::Headless::attr(col, row); }
    static std::string first_cell() { return text(1, 3, 16); }
};

TEST_F(RtdMain, FirstStartShowsTheChooserOnTheFirstTable) {
    EXPECT_EQ(start({}), -1);
    EXPECT_EQ(text(4, 1, 75),
              "Select table   Print table   Quick calc   Custom table   File   Help   eXit");
    EXPECT_EQ(attr(4, 1), MAINHI);
    EXPECT_EQ(attr(5, 1), MAIN);
    EXPECT_NE(text(4, 2, 48).find(" Select Table "), std::string::npos);
    EXPECT_EQ(text(5, 4, 45), std::string("Code         Element Type            (Ω/Ω/°C)"_cp));
    EXPECT_EQ(text(5, 5, 45), std::string("P1    Platinum:        100 Ω at 0°C   0.00385"_cp));
    EXPECT_EQ(attr(6, 5), BOXREV);
    EXPECT_EQ(text(1, 24, 15), " Pt100 platinum");  // the status line follows the bar
    EXPECT_EQ(text(1, 25, 45), "Move cursor to table, press Return to select.");
    EXPECT_EQ(text(55, 25, 26), "Kavex Ohmtable version 1.0");
}

TEST_F(RtdMain, EscOnTheFirstChoiceGivesTheFirstTable) {
    start({KEY_DOWN, KEY_ESC});
    EXPECT_EQ(rtd::t, 0);
    EXPECT_EQ(text(1, 24, 47), std::string("R/T Table:  P1    Platinum:        100 Ω at 0°C"_cp));
    EXPECT_EQ(attr(1, 24), MAINHI);
    EXPECT_EQ(text(1, 2, 20), std::string(" T (°C)   R  (Ω)    "_cp));
    EXPECT_EQ(attr(1, 2), NORMALHI);
    EXPECT_EQ(first_cell(), " -200.0   18.520");
    EXPECT_EQ(text(1, 25, 48), "Press the highlighted letter or PageUp/PageDown.");
}

TEST_F(RtdMain, BarMovementFollowsOnTheStatusLine) {
    start({KEY_DOWN, KEY_DOWN});
    EXPECT_EQ(attr(6, 7), BOXREV);
    EXPECT_EQ(text(1, 24, 15), " Pt1000 platinu");
}

TEST_F(RtdMain, PagingStopsAtBothEnds) {
    start({KEY_ENTER, KEY_PGUP});
    EXPECT_EQ(first_cell(), " -200.0   18.520");
    rtd::reset_program();
    // 850 °C is reached after 13 pages of 80 rows; further PgDn stays.
    std::vector<int> keys{KEY_ENTER};
    keys.insert(keys.end(), 13, KEY_PGDN);
    start(keys);
    std::string last_page = text(1, 3, 80);
    EXPECT_EQ(first_cell(), "  840.0  387.549");
    keys.insert(keys.end(), 3, KEY_PGDN);
    rtd::reset_program();
    start(keys);
    EXPECT_EQ(text(1, 3, 80), last_page);
    EXPECT_EQ(text(1, 4, 16), "  841.0  387.843");
    EXPECT_EQ(text(1, 13, 80), std::string(80, ' '));
    EXPECT_EQ(text(21, 3, 16), std::string(16, ' '));  // past 850
    // And back up again to the page before.
    keys.push_back(KEY_PGUP);
    rtd::reset_program();
    start(keys);
    EXPECT_EQ(first_cell(), "  760.0  363.674");
}

TEST_F(RtdMain, CommandLettersInEitherCaseAndAltForms) {
    for (int key : {int{'s'}, int{'S'}, int{KEY_ALT_S}}) {
        rtd::reset_program();
        start({KEY_ENTER, key});
        EXPECT_NE(text(4, 2, 48).find(" Select Table "), std::string::npos) << key;
    }
    for (int key : {int{'x'}, int{'X'}, int{KEY_ALT_X}, 3}) {  // 3: Ctrl-C
        rtd::reset_program();
        EXPECT_EQ(start({KEY_ENTER, key}), 0) << key;
    }
}

TEST_F(RtdMain, SameTableKeepsItsRangeAnotherResetsIt) {
    start({KEY_ENTER});
    rtd::curset.r = {32, 212};
    {
        platform::Headless hl({'s', KEY_ENTER});
        hl.run([] { rtd::select_table(); });
    }
    EXPECT_EQ(rtd::curset.r.from, 32);
    EXPECT_EQ(rtd::curset.r.to, 212);
    {
        platform::Headless hl({KEY_DOWN, KEY_ENTER});
        hl.run([] { rtd::select_table(); });
    }
    EXPECT_EQ(rtd::t, 1);
    EXPECT_EQ(rtd::curset.r.from, -328);
    // Esc after the first choice keeps the table.
    {
        platform::Headless hl({KEY_DOWN, KEY_ESC});
        hl.run([] { rtd::select_table(); });
    }
    EXPECT_EQ(rtd::t, 1);
}

TEST_F(RtdMain, ZeroTcrShowsCustomTcr) {
    start({KEY_ENTER});
    rtd::table_list[0].tcr = 0;
    platform::Headless hl({KEY_ENTER});
    hl.run([] { rtd::select_table(); });
    EXPECT_EQ(text(13, 24, 38), std::string("P1    Platinum:        100 Ω at 0°C  C"_cp));
    EXPECT_EQ(text(50, 24, 10), "Custom TCR");
}

}  // namespace
