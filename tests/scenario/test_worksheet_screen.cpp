#include <cstring>

#include "platform/cp437.h"
#include "tool/box.h"
#include "watt/units.h"
#include "watt_fixture.h"

using namespace tool;

namespace {
const std::string SHADE = "░░░░░░░░░░"_cp;
const std::string BLANK10(10, ' ');
}  // namespace

TEST_F(WattScreen, FreshStartShowsTheDefaultWorksheet) {
    EXPECT_EQ(start({}), -1);

    EXPECT_EQ(text(1, 1, 80),
              "         F2:Instructions F3:File F4:Columns F5:Print F6:Units F7:Heater F10:Exit");
    EXPECT_EQ(text(1, 2, 7), "Column:");
    const char* titles[] = {"  Warmup  ", "Convection", "Conduction", "Radiation ", " Process  "};
    for (int i = 0; i < 5; ++i) {
        int x = watt::column_x(i);
        EXPECT_EQ(text(x, 2, 10), "    " + std::to_string(i + 1) + "     ");
        EXPECT_EQ(text(x, 3, 10), titles[i]);
    }
    EXPECT_EQ(text(1, 4, 21), "Description:         ");
    EXPECT_EQ(text(1, 5, 21), std::string("Ambient temp, °F:    "_cp));
    EXPECT_EQ(text(1, 8, 21), "Surf. area, sq in:   ");
    EXPECT_EQ(text(1, 11, 21), "Air veloc, ft/sec:   ");
    EXPECT_EQ(text(1, 20, 21), "Warmup time, min:    ");
    EXPECT_EQ(text(1, 21, 21), "Heat, watts:         ");
    EXPECT_EQ(text(1, 22, 80),
              "Steady state heat requirements: 0             Warmup requirements: 0            ");
    EXPECT_EQ(text(1, 23, 36), "Total minimum requirement in watts: ");
    EXPECT_EQ(text(37, 23, 2), "0 ");
    EXPECT_EQ(text(68, 23, 12), "  NONAME.WAT");
    EXPECT_EQ(text(50, 25, 31), "Kavex Heater Sizer  Version 1.0");

    // Used rows are blank, the others shaded; the process column has no ambient row.
    for (int c = 0; c < 5; ++c)
        for (int r = 1; r < watt::NROWS; ++r) {
            bool used = watt::type_uses_row(watt::column[c].type, r);
            EXPECT_EQ(text(watt::column_x(c), r + 4, 10), used ? BLANK10 : SHADE) << "column " << c << " row " << r;
        }
    EXPECT_EQ(text(watt::column_x(4), 5, 10), SHADE);
    EXPECT_EQ(text(watt::column_x(0), 4, 10), BLANK10);
}

TEST_F(WattScreen, FreshStartColours) {
    start({});
    EXPECT_EQ(attr(1, 1), MAIN);
    EXPECT_EQ(attr(11, 1), MAINHI);  // "F2:" is highlighted
    EXPECT_EQ(attr(14, 1), MAIN);
    EXPECT_EQ(attr(1, 2), NORMAL);
    EXPECT_EQ(attr(24, 2), NORMALHI);
    EXPECT_EQ(attr(80, 3), NORMALHI);
    EXPECT_EQ(attr(23, 3), NORMAL);
    EXPECT_EQ(attr(40, 10), NORMAL);
    EXPECT_EQ(attr(1, 22), MAIN);
    EXPECT_EQ(attr(33, 22), MAINHI);
    EXPECT_EQ(attr(43, 22), MAINHI);
    EXPECT_EQ(attr(44, 22), MAIN);
    EXPECT_EQ(attr(68, 22), MAINHI);
    EXPECT_EQ(attr(37, 23), MAINHI);
    EXPECT_EQ(attr(47, 23), MAINHI);
    EXPECT_EQ(attr(1, 24), MESSAGE);
    EXPECT_EQ(attr(80, 25), MESSAGE);
    // The cursor starts on the description of the first column.
    EXPECT_EQ(cursor_line(), 4);
    EXPECT_EQ(cursor_col(4), 22);
    EXPECT_EQ(attr(20, 4), NORMALHI);
    EXPECT_EQ(attr(21, 4), NORMAL);
}

TEST_F(WattScreen, MonochromeTerminalGetsTheMonochromeScheme) {
    start({}, platform::ColorMode::mono);
    EXPECT_EQ(MAIN, 0x12);
    EXPECT_EQ(attr(1, 1), 0x12);
    EXPECT_EQ(attr(1, 10), 0x78);
    EXPECT_EQ(attr(1, 24), 0x22);
}

TEST_F(WattScreen, CellsShowNumbersMarkersAndTypedHeats) {
    watt::initvar();
    watt::col& w = watt::column[0];
    w.vars[watt::ROW_AMB] = 0;  // zero is a number, not a blank
    w.vars[watt::ROW_TF] = 212;
    std::strcpy(watt::column[1].desc, "{Oven}");
    w.autocalc = 0;
    w.vars[watt::ROW_HEAT] = 1250;
    watt::column[1].vars[watt::ROW_HEAT] = 1250;
    loop({});

    EXPECT_EQ(text(22, 5, 10), "         0");
    EXPECT_EQ(text(22, 7, 10), "       212");
    EXPECT_EQ(text(22, 21, 10), "    (1250)");
    EXPECT_EQ(text(34, 21, 10), "      1250");
    // Braces in a description highlight instead of showing.
    EXPECT_EQ(text(34, 4, 4), "Oven");
    EXPECT_EQ(attr(34, 4), NORMALHI);
    EXPECT_EQ(attr(22, 21), NORMAL);
}

// A 12-character text starts two cells left of its cell; a shorter text
// drawn there later clears them, and the row label stays.
TEST_F(WattScreen, AShorterTextClearsWhatALongerOneLeftBesideTheCell) {
    watt::initvar();
    for (int c : {0, 1}) {
        watt::column[c].autocalc = 0;
        watt::column[c].vars[watt::ROW_HEAT] = -1234567.5;
    }
    platform::Headless hl;
    hl.run([] {
        watt::open_screen();
        EXPECT_EQ(text(20, 21, 26), "(-1234567.5)(-1234567.5)  ");
        for (int c : {0, 1}) {
            watt::column[c].vars[watt::ROW_HEAT] = 5;
            watt::print_col(c);
        }
    });
    EXPECT_EQ(text(1, 21, 34), "Heat, watts:" + std::string(16, ' ') + "(5)   ");
    EXPECT_EQ(text(34, 21, 10), "       (5)");
}

TEST_F(WattScreen, CellsFollowTheDisplayUnitsButNotTheStoredValues) {
    watt::initvar();
    watt::column[0].vars[watt::ROW_TF] = 212;
    watt::column[0].vars[watt::ROW_TIME] = 1.5;
    watt::tempunit = 1;
    watt::timeunit = 2;
    loop({});
    EXPECT_EQ(text(1, 7, 21), std::string("Final temp,   °C:    "_cp));
    EXPECT_EQ(text(22, 7, 10), "       100");
    EXPECT_EQ(text(1, 20, 21), "Warmup time, hr:     ");
    EXPECT_EQ(text(22, 20, 10), "       1.5");
    EXPECT_EQ(watt::column[0].vars[watt::ROW_TF], 212);
}

TEST_F(WattScreen, MessagesAndErrorWindow) {
    watt::initvar();
    {
        platform::Headless hl;
        watt::open_screen();
        std::string long_format(90, 'x');
        watt::put_msg(long_format.c_str());
        EXPECT_EQ(text(1, 24, 80), std::string(80, 'x'));
        watt::put_msg("Enter @ in @.", "a value", "inches");
        EXPECT_EQ(text(1, 24, 30), "Enter a value in inches.      ");
        watt::lookup();
        EXPECT_EQ(text(1, 25, 24), "Press F1 for assistance.");
        EXPECT_EQ(text(2, 1, 8), "F1:Help ");
        watt::clear_msg();
        EXPECT_EQ(text(1, 25, 33), std::string(33, ' '));
        EXPECT_EQ(text(2, 1, 8), std::string(8, ' '));
    }

    platform::Cell before[25][80];
    std::memcpy(before, platform::video, sizeof before);
    {
        // Every key but Enter is ignored, extended keys included.
        platform::Headless hl({'x', KEY_F1, KEY_ESC});
        EXPECT_EQ(hl.run([] { watt::error_msg(" Invalid file name"); }), -1);
        EXPECT_EQ(text(31, 15, 21), "┌────── Error ──────┐"_cp);
        EXPECT_EQ(text(32, 16, 18), " Invalid file name");
        tool::close_all_windows();
    }
    platform::Headless hl({'x', KEY_ESC, KEY_ENTER, 'y'});
    EXPECT_EQ(hl.run([] { watt::error_msg(" Invalid file name"); }), 0);
    EXPECT_EQ(hl.keys_left(), 1u);
    EXPECT_EQ(std::memcmp(before, platform::video, sizeof before), 0);

    // Too long a text shows nothing and reads no key.
    platform::Headless hl3({'x'});
    hl3.run([] { watt::error_msg(std::string(76, 'e').c_str()); });
    EXPECT_EQ(hl3.keys_left(), 1u);
    EXPECT_EQ(std::memcmp(before, platform::video, sizeof before), 0);
}

// A text that starts in the gap left of its cell moves with its column when
// the worksheet scrolls sideways, both ways.
TEST_F(WattScreen, ALongTextKeepsItsFirstCharactersWhenTheWorksheetScrolls) {
    watt::initvar();
    watt::ncol = 6;
    watt::column[5] = watt::column[1];
    watt::column[1].autocalc = 0;
    watt::column[1].vars[watt::ROW_HEAT] = -1234567.5;  // "(-1234567.5)": 12 characters
    using namespace tool;
    EXPECT_EQ(loop({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}), -1);
    EXPECT_EQ(watt::firstcol, 1);
    EXPECT_EQ(text(20, 21, 12), "(-1234567.5)");
    EXPECT_EQ(loop({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT}), -1);
    EXPECT_EQ(watt::firstcol, 0);
    EXPECT_EQ(text(32, 21, 12), "(-1234567.5)");
}

// A row label names the unit in use in place of its mark; a description
// shows up to 12 characters, blanks to fill 10, a control byte as a blank.
TEST_F(WattScreen, RowLabelsAndDescriptionsAsTheCellsShowThem) {
    watt::initvar();
    struct Label {
        int row;
        int16_t* unit;
        int16_t choice;
        const char* shown;
    };
    const Label labels[] = {
        {watt::ROW_AMB, &watt::tempunit, 1, "Ambient temp, °C:"_cp},
        {watt::ROW_SAREA, &watt::dimunit, 2, "Surf. area, sq cm:"},
        {watt::ROW_CHARLEN, &watt::dimunit, 0, "Char. length, ft:"},
        {watt::ROW_AIRVEL, &watt::velunit, 2, "Air veloc, miles/hr:"},
        {watt::ROW_MASS, &watt::massunit, 1, "Mass, kg:"},
        {watt::ROW_TIME, &watt::timeunit, 0, "Warmup time, sec:"},
        {watt::ROW_LABEL, nullptr, 0, "Description:"},
        {watt::ROW_LATHT, nullptr, 0, "Latent heat, BTU/lb:"},
        {-1, nullptr, 0, ""},
        {watt::NROWS, nullptr, 0, ""},
    };
    for (const Label& l : labels) {
        if (l.unit) *l.unit = l.choice;
        EXPECT_EQ(std::string(watt::left_head(l.row)), l.shown) << l.shown;
    }

    const std::pair<const char*, const char*> descs[] = {
        {"Oven", "Oven      "},         {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"", "          "},             {"A\tB", "A B       "},
    };
    watt::column[0].vars[watt::ROW_LABEL] = 0;
    for (const auto& [desc, shown] : descs) {
        std::strcpy(watt::column[0].desc, desc);
        EXPECT_EQ(std::string(watt::cell(watt::ROW_LABEL, 0)), shown) << desc;
    }
}
