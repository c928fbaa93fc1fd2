#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "rtd_fixture.h"
#include "tool/color.h"

using namespace tool;

namespace {

struct RtdChooser : RtdScreen {
    static int chooser(std::initializer_list<Key> script) {
        return run(keys(script), [] {
            rtd::main_screen();
            rtd::select_table();
        });
    }
};

// A catalogue of one table still shows the chooser, its description and
// its bar, and the bar never leaves that one line.
TEST_F(RtdChooser, OneTableCatalogueShowsTheChooser) {
    load("PQ, 100, 0.00385, -328, 1562, The only table\n");
    rtd::t = 0;
    EXPECT_EQ(chooser({KEY_DOWN, KEY_PGDN, KEY_END}), -1);  // still waiting in the chooser
    EXPECT_NE(text(4, 2, 48).find(" Select Table "), std::string::npos);
    EXPECT_EQ(text(5, 5, 45), std::string("PQ    Platinum:        100 Ω at 0°C   0.00385"_cp));
    EXPECT_EQ(attr(5, 5), BOXREV);
    EXPECT_EQ(text(5, 6, 45), std::string(45, ' '));
    EXPECT_EQ(attr(5, 6), BOX);
    EXPECT_EQ(text(1, 24, 15), " The only table");

    EXPECT_EQ(chooser({KEY_DOWN, KEY_ENTER}), 0);
    EXPECT_EQ(rtd::t, 0);
    EXPECT_STREQ(rtd::element, "PQ");
    EXPECT_EQ(chooser({KEY_ESC}), 0);
    EXPECT_EQ(rtd::t, 0);
}

// A chooser line keeps to the 45 columns inside the frame whatever R0 holds.
TEST_F(RtdChooser, LineKeepsToItsWindow) {
    load("PQ, 0.999999, 0.00385, -328, 1562, a\nC1, 6000, 0.104, -148, 500, b\n");
    rtd::t = 0;
    rtd::table_list[1].r0 = 12345678.0f;  // as a table file might bring it
    EXPECT_EQ(chooser({}), -1);
    EXPECT_EQ(text(5, 5, 45), std::string("PQ    Platinum:          1 Ω at 0°C   0.00385"_cp));
    EXPECT_EQ(text(5, 6, 45), std::string("C1    Copper:      1.2e+07 Ω at 0°C   0.10400"_cp));
    EXPECT_EQ(text(50, 5, 1), " ");
    EXPECT_EQ(text(50, 6, 1), " ");
}

}  // namespace
