/*
 * Sends scripted keys through the program's command loop into the units and column menus, then
 * checks the columns, the unit settings and the screen. Columns and units survive from one loop()
 * call to the next, while the cursor starts again on the first column, so each script has to move
 * right to the column it needs. A script that ends inside a menu leaves it open for inspection.
 */
#include <string>

#include "platform/cp437.h"
#include "tool/box.h"
#include "watt/menus.h"
#include "watt/units.h"
#include "watt_fixture.h"

using namespace tool;
using watt::column;

namespace {

struct Menus : WattScreen {
    void SetUp() override {
        WattScreen::SetUp();
        watt::initvar();
    }
    // The types of the columns in use, in order.
    static std::string types() {
        std::string s;
        // One digit per column, so the five columns at the start read "51234".
        for (int k = 0; k < watt::ncol; ++k) s += static_cast<char>('0' + column[k].type);
        return s;
    }
};

TEST_F(Menus, UnitsMenuShowsAndChangesUnits) {
    loop({KEY_F6});
    EXPECT_EQ(text(39, 3, 25), std::string("Temperature: °F          "_cp));
    EXPECT_EQ(text(39, 4, 20), "Dimensions: inches  ");
    EXPECT_EQ(attr(53, 3), BOXREVHI);  // the unit name is highlighted, under the bar
    EXPECT_EQ(attr(51, 4), BOXHI);
    EXPECT_EQ(text(1, 24, 36), "Press Return to choose, ESC to exit.");

    column[0].vars[watt::ROW_TF] = 212;
    // The keys t and c choose Celsius, i and h set timeunit to 2, and Esc closes the menu.
    loop({KEY_F6, 't', 'c', 'i', 'h', KEY_ESC});
    EXPECT_EQ(watt::tempunit, 1);
    EXPECT_EQ(watt::timeunit, 2);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(text(1, 7, 17), std::string("Final temp,   °C:"_cp));
    EXPECT_EQ(text(22, 7, 10), "       100");
    // Units affect the display alone: the stored 212 stays in °F and is shown as (212 - 32) / 1.8
    // = 100.
    EXPECT_EQ(column[0].vars[watt::ROW_TF], 212);
}

TEST_F(Menus, UnitsSubMenuEscKeepsAndNextPassShowsTheNewName) {
    // This Esc closes the submenu and leaves the main units menu open.
    loop({KEY_F6, 'd', KEY_ESC});
    EXPECT_EQ(watt::dimunit, 1);
    EXPECT_EQ(nwind, 1);  // back in the main menu
    loop({KEY_F6, 'd', 'c'});
    EXPECT_EQ(watt::dimunit, 2);
    EXPECT_EQ(text(39, 4, 16), "Dimensions: cm  ");
    EXPECT_EQ(attr(40, 4), BOXREV);  // the bar stays on the line chosen last
}

TEST_F(Menus, UnitsMenuClosesOnFunctionKeys) {
    int key = 0;
    platform::Headless hl({KEY_F3});
    watt::open_screen();
    // Called directly to see the key it hands back, which the command loop would otherwise act on.
    hl.run([&] { key = watt::choose_units(); });
    EXPECT_EQ(key, KEY_F3);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(text(1, 2, 7), "Column:");
}

TEST_F(Menus, CopyUpToTwentyColumns) {
    std::vector<int> keys;
    for (int i = 0; i < 15; ++i) keys.insert(keys.end(), {KEY_F4, 'c'});
    loop(keys);
    EXPECT_EQ(watt::ncol, 20);
    // A copy goes next to its original: column 0 and its 15 copies come first, then the other
    // four.
    EXPECT_EQ(types(), "55555555555555551234");
    loop({KEY_F4, 'c'});
    EXPECT_EQ(watt::ncol, 20);
    EXPECT_EQ(text(1, 16, 80).find("Cannot have more than 20 columns") != std::string::npos, true);
}

TEST_F(Menus, MenuHintsFollowTheBar) {
    loop({KEY_F4});
    EXPECT_EQ(text(1, 24, 34), "Make a copy of the current column.");
    loop({KEY_F4, KEY_DOWN});
    EXPECT_EQ(text(1, 24, 65), "Copy temperature values from the current column to other columns.");
    EXPECT_EQ(text(30, 2, 38), std::string("┌"_cp) + std::string(13, '\xC4') + " Columns " + std::string(14, '\xC4') + "┐"_cp);
}

TEST_F(Menus, DeleteNeedsAnotherColumnOfTheType) {
    for (int c = 0; c < 5; ++c) {
        std::vector<int> keys(static_cast<size_t>(c), KEY_RIGHT);
        // The Enter closes the refusal, since each type has a single column here.
        keys.insert(keys.end(), {KEY_F4, 'd', KEY_ENTER});
        loop(keys);
        EXPECT_EQ(watt::ncol, 5) << c;
    }
    // Copy convection; then either convection column can go, and then neither.
    loop({KEY_RIGHT, KEY_F4, 'c', KEY_RIGHT, KEY_F4, 'd'});
    EXPECT_EQ(types(), "51234");
    // The first delete removes one of the two convection columns; the second is refused and Enter
    // closes the message.
    loop({KEY_RIGHT, KEY_F4, 'c', KEY_F4, 'd', KEY_F4, 'd', KEY_ENTER});
    EXPECT_EQ(types(), "51234");
}

TEST_F(Menus, CopyOfTheRightmostVisibleColumnScrolls) {
    loop({KEY_RIGHT, KEY_RIGHT, KEY_F4, 'c'});
    EXPECT_EQ(watt::firstcol, 0);
    // The fifth column fills the last visible place, so its copy would be out of view. The view
    // moves by one, which shifts the current column from 70 to 58.
    loop({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_F4, 'c'});
    EXPECT_EQ(watt::firstcol, 1);
    EXPECT_EQ(text(70, 2, 10), "    6     ");  // the copy
    EXPECT_EQ(cursor_col(4), 58);  // still on the copied column
}

TEST_F(Menus, DeleteScrollsLeftAndKeepsTheCursorOnAVisibleColumn) {
    watt::ncol = 7;
    // Duplicates of types 1 and 2, so that deleting the last column is allowed.
    column[5] = column[1];
    column[6] = column[2];
    // To the last column (the view scrolls twice), then delete it.
    loop({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_F4, 'd'});
    EXPECT_EQ(watt::ncol, 6);
    // Six columns remain and five fit, so the view has to step back from 2 to 1.
    EXPECT_EQ(watt::firstcol, 1);
    EXPECT_EQ(cursor_col(4), 70);  // on column 6, the last one
    EXPECT_EQ(text(70, 2, 10), "    6     ");
}

TEST_F(Menus, CopyTemperaturesToAll) {
    auto& w = column[0].vars;
    w[watt::ROW_AMB] = 70;
    w[watt::ROW_INIT] = 60;
    w[watt::ROW_TF] = 300;
    loop({KEY_F4, 't'});
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(column[k].vars[watt::ROW_AMB], 70) << k;
        EXPECT_EQ(column[k].vars[watt::ROW_TF], 300) << k;
        // Rows a column does not use keep their NOT_USED mark and are not overwritten by the copy.
        EXPECT_EQ(column[k].vars[watt::ROW_INIT], watt::NOT_USED) << k;
    }
    EXPECT_EQ(column[4].vars[watt::ROW_AMB], watt::NOT_USED);
    EXPECT_EQ(column[4].vars[watt::ROW_INIT], 60);
    EXPECT_EQ(column[4].vars[watt::ROW_TF], 300);
    EXPECT_EQ(watt::anychange, 1);
    EXPECT_EQ(nwind, 0);
}

}  // namespace
