#include "platform/cp437.h"
#include "watt_fixture.h"

using namespace tool;

namespace {

// A worksheet of seven columns: the default five, then convection and conduction.
void seven_columns() {
    watt::initvar();
    watt::ncol = 7;
    watt::column[5] = watt::column[1];
    watt::column[6] = watt::column[2];
}

// Runs the loop over seven columns with a mark in the gap left of the
// third visible column on the column-number line, which no column drawing
// touches (on the row lines drawing a cell clears the gap left of it).
int run_with_mark(const std::vector<int>& keys) {
    seven_columns();
    platform::Headless hl(keys);
    return hl.run([] {
        watt::open_screen();
        platform::video[1][44].ch = '#';  // screen column 45, line 2
        watt::router();
    });
}

}  // namespace

TEST_F(WattScreen, CursorStopsAtTheEdges) {
    start({KEY_UP, KEY_LEFT});
    EXPECT_EQ(cursor_line(), 4);
    EXPECT_EQ(cursor_col(4), 22);

    watt::reset_program();
    std::vector<int> keys(20, KEY_DOWN);
    keys.insert(keys.end(), 6, KEY_RIGHT);
    start(keys);
    EXPECT_EQ(cursor_line(), 21);
    EXPECT_EQ(cursor_col(21), 70);
    EXPECT_EQ(watt::firstcol, 0);
}

TEST_F(WattScreen, EnterAndEscReenterTheSameCell) {
    start({KEY_DOWN, KEY_RIGHT, KEY_ENTER, KEY_ESC, 'x'});
    EXPECT_EQ(cursor_line(), 5);
    EXPECT_EQ(cursor_col(5), 34);
    EXPECT_EQ(text(1, 24, 20), "Enter the ambient (s");
}

TEST_F(WattScreen, ScrollRightMovesTheScreenByOneColumn) {
    run_with_mark(std::vector<int>(5, KEY_RIGHT));
    EXPECT_EQ(watt::firstcol, 1);
    EXPECT_EQ(platform::video[1][32].ch, '#');  // moved left by 12, not redrawn
    EXPECT_EQ(platform::video[1][44].ch, ' ');
    EXPECT_EQ(text(22, 2, 10), "    2     ");
    EXPECT_EQ(text(70, 2, 10), "    6     ");
    EXPECT_EQ(text(70, 3, 10), "Convection");
    EXPECT_EQ(cursor_col(4), 70);
    EXPECT_EQ(attr(24, 2), NORMALHI);  // attributes travel with the text
}

TEST_F(WattScreen, ScrollLeftComesBackTheSameWay) {
    std::vector<int> keys(5, KEY_RIGHT);
    keys.insert(keys.end(), 5, KEY_LEFT);
    run_with_mark(keys);
    EXPECT_EQ(watt::firstcol, 0);
    EXPECT_EQ(platform::video[1][44].ch, '#');
    EXPECT_EQ(text(22, 2, 10), "    1     ");
    EXPECT_EQ(text(22, 3, 10), "  Warmup  ");
    EXPECT_EQ(text(70, 2, 10), "    5     ");
    EXPECT_EQ(cursor_col(4), 22);
}

TEST_F(WattScreen, RightStopsAtTheLastColumn) {
    run_with_mark(std::vector<int>(10, KEY_RIGHT));
    EXPECT_EQ(watt::firstcol, 2);
    EXPECT_EQ(text(70, 2, 10), "    7     ");
    EXPECT_EQ(cursor_col(4), 70);
}

TEST_F(WattScreen, F10WithoutChangesEndsAtOnce) {
    EXPECT_EQ(start({KEY_F10}), 0);
    EXPECT_EQ(text(1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(attr(1, 1), 0x07);
}

TEST_F(WattScreen, CtrlCIsTheExitCommandWarningOfUnsavedChanges) {
    EXPECT_EQ(start({3}), 0);
    watt::reset_program();
    seven_columns();
    watt::anychange = 1;
    EXPECT_EQ(loop({3}), -1);
    EXPECT_EQ(text(31, 11, 20), " Changes not saved! ");
    EXPECT_EQ(loop({3, 'q'}), 0);
    // typed into a cell, then Ctrl-C: the value is kept and the warning shown
    watt::reset_program();
    EXPECT_EQ(start({'a', 'b', 3}), -1);
    EXPECT_EQ(text(31, 11, 20), " Changes not saved! ");
}

TEST_F(WattScreen, F10WithChangesAsksFirst) {
    struct Case {
        std::vector<int> answer;
        int status;  // 0 ended, -1 still running
    };
    const Case cases[] = {
        {{'q'}, 0}, {{'Q'}, 0}, {{KEY_ENTER}, 0}, {{'d'}, -1}, {{KEY_ESC}, -1}, {{KEY_DOWN, KEY_ENTER}, -1},
    };
    for (const Case& c : cases) {
        watt::reset_program();
        seven_columns();
        watt::anychange = 1;
        std::vector<int> keys{KEY_F10};
        keys.insert(keys.end(), c.answer.begin(), c.answer.end());
        EXPECT_EQ(loop(keys), c.status) << "answer " << c.answer[0];
        if (c.status == -1) {
            // Back in the loop, the warning gone and the worksheet as it was.
            EXPECT_EQ(text(30, 10, 22).find("Warning"), std::string::npos);
            EXPECT_EQ(text(22, 2, 10), "    1     ");
            EXPECT_EQ(cursor_line(), 4);
        }
    }

    watt::reset_program();
    seven_columns();
    watt::anychange = 1;
    EXPECT_EQ(loop({KEY_F10}), -1);
    EXPECT_EQ(text(30, 10, 22), "┌─────" " Warning " "──────┐"_cp);
    EXPECT_EQ(text(31, 11, 20), " Changes not saved! ");
    EXPECT_EQ(text(31, 12, 20), "        Quit        ");
    EXPECT_EQ(attr(31, 12), BOXREV);
    EXPECT_EQ(attr(39, 12), BOXREVHI);
    EXPECT_EQ(attr(36, 13), BOXHI);
}

// F10 warns after exactly the changes a save would store: from a fresh
// worksheet, each case's keys and then F10 either quit at once or stop in
// the warning.
TEST_F(WattScreen, F10WarnsAfterEveryStoredChangeAndOnlyThen) {
    std::vector<int> to_heat(17, KEY_DOWN);
    to_heat.insert(to_heat.end(), {'1', '2', '0', KEY_ENTER});
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool warns;
        void (*setup)() = nullptr;
    };
    const Case cases[] = {
        {"typed temperature", {KEY_DOWN, '7', '0', KEY_ENTER}, true},
        {"typed heat", to_heat, true},
        {"description", {'O', 'v', 'e', 'n', KEY_ENTER}, true},
        {"description left as it was", {KEY_ENTER}, false},
        {"column copied", {KEY_F4, 'c'}, true},
        {"temperatures copied", {KEY_F4, 't'}, true, [] { watt::column[0].vars[watt::ROW_AMB] = 70; }},
        {"temperatures copied, none different", {KEY_F4, 't'}, false},
        {"column deleted",
         {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_F4, 'd'},
         true,
         [] {
             watt::ncol = 6;
             watt::column[5] = watt::column[1];
         }},
        {"column menu left with Esc", {KEY_F4, KEY_ESC}, false},
        {"display units changed", {KEY_F6, 't', 'c', KEY_ESC}, true},
        {"units menu left with Esc", {KEY_F6, KEY_ESC}, false},
        // The printer and print-to-disk settings are saved with the worksheet.
        {"lines per page changed", {KEY_F5, 'p', 'l', '4', '0', KEY_ENTER, KEY_ESC}, true},
        {"lines per page typed as they were", {KEY_F5, 'p', 'l', '6', '6', KEY_ENTER, KEY_ESC}, false},
        {"paper type changed", {KEY_F5, 'p', 't', 's', KEY_ESC}, true},
        {"port changed", {KEY_F5, 'p', 'p', 'c', KEY_ESC}, true},
        {"print-to-disk name changed", {KEY_F5, 'd', 'f', 'r', 'e', 'p', KEY_ENTER, KEY_ESC}, true},
        {"printer menu left with Esc", {KEY_F5, 'p', KEY_ESC}, false},
        {"area calculator left with Esc", {KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1, KEY_ESC}, false},
        {"mass calculator left with Esc", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                                           KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1, KEY_ESC},
         false},
        {"characteristic length left with Esc twice",
         {KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1, KEY_ESC, KEY_ESC},
         false},
        // Esc in the configuration table chooses the entry the bar is on.
        {"configuration factor taken with Esc", {KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_F1,
                                                 KEY_ESC},
         true},
    };
    for (const Case& c : cases) {
        watt::reset_program();
        watt::initvar();
        if (c.setup) c.setup();
        std::vector<int> keys = c.keys;
        keys.push_back(KEY_F10);
        EXPECT_EQ(loop(keys), c.warns ? -1 : 0) << c.what;
        if (c.warns) {
            EXPECT_EQ(text(31, 11, 20), " Changes not saved! ") << c.what;
        }
    }
}
