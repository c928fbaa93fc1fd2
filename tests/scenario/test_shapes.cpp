/*
 * Drives the worksheet's area, configuration factor and characteristic length calculators with
 * scripted keys on a headless screen, then checks the column values, the program's globals and the
 * text left on screen. A test builds its key list with keys and hands it to run, after fresh has
 * reset the program. Lists that stop early are deliberate: they freeze a menu or form so that it
 * can be inspected. The remembered dimensions and last menu choices live in globals and outlast a
 * run, so several tests depend on the order of their runs.
 */
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "tool/box.h"
#include "watt/calc.h"
#include "watt/shapes.h"
#include "watt/units.h"
#include "watt_fixture.h"

using namespace tool;
using watt::BLANK;
using watt::column;
using watt::ROW_CAREA;
using watt::ROW_CHARLEN;
using watt::ROW_CONFIG;
using watt::ROW_SAREA;

namespace {

// Columns of the default worksheet.
constexpr int CONV = 1, COND = 2, RAD = 3;

// A key, or a text typed key by key.
struct K {
    std::vector<int> v;
    // Both constructors are implicit, so key codes and strings can be mixed in one braced list.
    K(int k) : v{k} {}
    // The range stops before the terminating NUL, so "12" becomes two keys and no 0 key follows
    // them.
    K(const char* s) : v(s, s + std::strlen(s)) {}
};

// Flattens the list in order: {"12", KEY_ENTER} becomes the three keys '1', '2', KEY_ENTER.
std::vector<int> keys(std::initializer_list<K> ks) {
    std::vector<int> out;
    for (const K& k : ks) out.insert(out.end(), k.v.begin(), k.v.end());
    return out;
}

using calculator = int (*)(int, int);

struct Shapes : WattScreen {
    void SetUp() override {
        WattScreen::SetUp();
        fresh(0);
    }
    // Unit 0 takes typed dimensions as feet, the unit they are stored in; unit 1 takes them as
    // inches. The unit is set last so that the two resets before it cannot override the test's
    // choice.
    static void fresh(int16_t dimunit) {
        watt::reset_program();
        watt::initvar();
        watt::dimunit = dimunit;
    }
    // Runs one calculator on the worksheet screen: the key it returned, or
    // -1 when the keys ran out first (the screen then shows where it waits).
    // Windows a run left open do not carry over to the next.
    static int run(calculator calc, int row, int c, const std::vector<int>& ks) {
        tool::close_all_windows();
        // Keys running out ends the run inside calc, before the assignment below, so -1 survives
        // exactly in that case.
        int key = -1;
        platform::Headless hl(ks);
        hl.run([&] {
            watt::open_screen();
            key = calc(row, c);
        });
        return key;
    }
    // Matches at whatever column s starts, which suits window titles. text() is the strict check:
    // it takes column, row and length.
    static bool row_has(int row, const std::string& s) {
        return platform::Headless::row_text(row).find(s) != std::string::npos;
    }
};

// ---- areas

TEST_F(Shapes, EachShapeGivesItsArea) {
    // c is the worksheet column, shape the menu's hot key and dims the keys typed into the form.
    // The rest is what the column and lastshape must hold afterwards.
    struct Case {
        int c, shape;
        std::vector<int> dims;
        double area;
        float l, w, h, radius;
        int16_t lastshape;
    };
    // The block is 2 * (1*2 + 1*3 + 2*3) = 22. Circle and cylinder ask for a diameter but remember
    // a radius: diameter 2 gives 3.14159 * 1 * 1. The cylinder takes diameter 1, then length 2,
    // and counts both ends: 3.14159 * 1 * 2 + 2 * 3.14159 * 0.25 = 7.853975. Pi is 3.14159 here,
    // so a more exact constant would fail the comparison.
    const Case cases[] = {
        {CONV, 'r', keys({"2", KEY_ENTER, "3", KEY_ENTER}), 6, 2, 3, 0, 0, 0},
        {RAD, 'b', keys({"1", KEY_ENTER, "2", KEY_ENTER, "3", KEY_ENTER}), 22, 1, 2, 3, 0, 1},
        {CONV, 'c', keys({"2", KEY_ENTER}), 3.14159, 0, 0, 0, 1, 2},
        {RAD, 'y', keys({"1", KEY_ENTER, "2", KEY_ENTER}), 7.853975, 2, 0, 0, 0.5f, 3},
    };
    for (const Case& t : cases) {
        // Without a reset, dimensions remembered from the previous shape would show up where this
        // case expects 0.
        fresh(0);
        std::vector<int> ks = keys({KEY_F1, t.shape});
        ks.insert(ks.end(), t.dims.begin(), t.dims.end());
        EXPECT_EQ(run(watt::getarea, ROW_SAREA, t.c, ks), KEY_ENTER);
        const watt::col& k = column[t.c];
        EXPECT_DOUBLE_EQ(k.vars[ROW_SAREA], t.area) << char(t.shape);
        EXPECT_EQ(k.l, t.l);
        EXPECT_EQ(k.w, t.w);
        EXPECT_EQ(k.h, t.h);
        EXPECT_EQ(k.radius, t.radius);
        EXPECT_EQ(watt::lastshape, t.lastshape);
        EXPECT_EQ(watt::change, 1);
        EXPECT_EQ(nwind, 0);  // the dimension window and the menu are both closed
    }
}

TEST_F(Shapes, AreaMenuAndDimensionWindowOnScreen) {
    fresh(1);
    // The keys end with the menu open, so the checks below see it waiting for a choice.
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1}));
    EXPECT_EQ(text(1, 24, 80), std::string(80, ' '));  // the prompt gave way to the menu
    // The title sits in the top border and the hint in the bottom one, with the four shapes on
    // rows 15 to 18 between them.
    EXPECT_TRUE(row_has(14, " Calculate area "));
    EXPECT_TRUE(row_has(19, " Select one "));
    EXPECT_EQ(text(32, 15, 9), "Rectangle");
    EXPECT_EQ(text(32, 18, 8), "Cylinder");
    EXPECT_EQ(attr(33, 18), BOXHI);  // the y of Cylinder is its hot key

    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r'}));
    // The menu stays open beneath the form until the form is finished.
    EXPECT_EQ(nwind, 2);
    // The form opens one row below its menu entry: Rectangle is on row 15, so this title is on row
    // 16.
    EXPECT_TRUE(row_has(16, " Rectangular area "));
    EXPECT_EQ(text(35, 17, 27), "Enter dimensions in inches.");
    EXPECT_EQ(text(35, 18, 7), "Length:");
    EXPECT_EQ(text(43, 18, 11), "0          ");
    EXPECT_EQ(attr(43, 18), BOXREV);  // editing the first field
}

TEST_F(Shapes, InchesAreStoredAsSquareFeetAndShownBack) {
    fresh(1);
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', "12", KEY_ENTER, "12", KEY_ENTER}));
    // 12 by 12 inches is 144 square inches, and 144 / 144 = 1 square foot; the remembered length
    // is 12 / 12 = 1 foot. Printing the column multiplies the area back by 144.
    EXPECT_DOUBLE_EQ(column[CONV].vars[ROW_SAREA], 1);
    EXPECT_EQ(column[CONV].l, 1);
    watt::print_col(CONV);
    EXPECT_EQ(text(34, 8, 10), "       144");
}

TEST_F(Shapes, RememberedDimensionsAreOfferedAndKeptExactWhenConfirmed) {
    // 12.75 inches shows as 12.8; confirming the shown text keeps 12.75.
    fresh(1);
    // The column remembers feet, so 12.75 inches is stored as 1.0625.
    column[CONV].l = 12.75f / 12;
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r'}));
    EXPECT_EQ(text(43, 18, 4), "12.8");
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', KEY_ENTER, "6", KEY_ENTER}));
    EXPECT_EQ(column[CONV].l, 12.75f / 12);
    // The area also uses the exact length: 12.75 * 6 / 144 = 0.53125, where the rounded 12.8 would
    // give about 0.5333.
    EXPECT_DOUBLE_EQ(column[CONV].vars[ROW_SAREA], 12.75 * 6 / 144);

    // The block offers the length and width typed for the rectangle.
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'b'}));
    // Block is the second menu entry, so its fields start on row 19, one lower than the
    // rectangle's. The height has not been typed yet and is offered as 0.
    EXPECT_EQ(text(43, 19, 4), "12.8");
    EXPECT_EQ(text(43, 20, 2), "6 ");
    EXPECT_EQ(text(43, 21, 2), "0 ");

    // A dimension too large to show is offered as OVERFLOW and survives.
    fresh(0);
    column[CONV].l = 2e10f;
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', KEY_ENTER, "3", KEY_ENTER}));
    EXPECT_EQ(column[CONV].l, 2e10f);
    // The expected product is taken in double, as the row is a double while the remembered length
    // is a float.
    EXPECT_DOUBLE_EQ(column[CONV].vars[ROW_SAREA], double(2e10f) * 3);
}

// Covers typing the area straight into the row, without the F1 calculator.
TEST_F(Shapes, TypedArea) {
    struct Case {
        std::vector<int> ks;
        int key;
        double row;
        int16_t change;
    };
    // The row starts at 7. 72 square inches become 72 / 144 = 0.5, and the Down that ended the
    // entry is handed back. An emptied field stores BLANK rather than 0. 1e999 is beyond the range
    // of a double, so it needs a second Enter to dismiss the error window; the 7 stays, yet change
    // is set.
    const Case cases[] = {
        {keys({"72", KEY_DOWN}), KEY_DOWN, double(72.0f / 144), 1},  // square inches
        {keys({KEY_ENTER}), KEY_ENTER, 7, 0},                         // untouched: kept
        {keys({"5", KEY_BACKSPACE, KEY_ENTER}), KEY_ENTER, BLANK, 1},  // emptied
        {keys({"1e999", KEY_ENTER, KEY_ENTER}), KEY_ENTER, 7, 1},      // refused
    };
    for (const Case& t : cases) {
        fresh(1);
        column[CONV].vars[ROW_SAREA] = 7;
        EXPECT_EQ(run(watt::getarea, ROW_SAREA, CONV, t.ks), t.key);
        EXPECT_EQ(column[CONV].vars[ROW_SAREA], t.row);
        EXPECT_EQ(watt::change, t.change);
        EXPECT_EQ(nwind, 0);
    }
}

TEST_F(Shapes, NotFiniteNumbersAreRefusedWithAnErrorWindow) {
    column[CONV].vars[ROW_SAREA] = 7;
    // A width other than the 3 typed below, so that a form wrongly taken in part would show.
    column[CONV].w = 5;
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', "1e999", KEY_ENTER, "3", KEY_ENTER}));
    EXPECT_EQ(nwind, 1);  // only the error window, over the worksheet
    EXPECT_TRUE(row_has(15, " Error "));

    // The same keys as before plus one Enter, which dismisses the error window and lets the
    // calculator return.
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', "1e999", KEY_ENTER, "3", KEY_ENTER, KEY_ENTER}));
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(column[CONV].vars[ROW_SAREA], 7);
    EXPECT_EQ(column[CONV].l, 0);  // nothing of the refused form is taken
    EXPECT_EQ(column[CONV].w, 5);

    // The characteristic length form follows the same rule: an infinite area leaves the row as it
    // was.
    column[CONV].vars[ROW_CHARLEN] = 0.5;
    run(watt::getcharlen, ROW_CHARLEN, CONV, keys({KEY_F1, 'u', "1e999", KEY_ENTER, "8", KEY_ENTER, KEY_ENTER}));
    EXPECT_EQ(column[CONV].vars[ROW_CHARLEN], 0.5);
    EXPECT_EQ(nwind, 0);
}

TEST_F(Shapes, TypedNumberIsDroppedForTheCalculator) {
    run(watt::getarea, ROW_SAREA, CONV, keys({"5", KEY_F1, 'r', "2", KEY_ENTER, "3", KEY_ENTER}));
    // 2 * 3 = 6, so the 5 typed before F1 reached neither the row nor the length field.
    EXPECT_DOUBLE_EQ(column[CONV].vars[ROW_SAREA], 6);
}

TEST_F(Shapes, ZeroAreaKeepsTheRowButNotTheDimensions) {
    column[CONV].vars[ROW_SAREA] = 7;
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', "0", KEY_ENTER, "3", KEY_ENTER}));
    // An area of 0 is not stored, but unlike a refused form this one still replaces the remembered
    // dimensions: the width becomes 3.
    EXPECT_EQ(column[CONV].vars[ROW_SAREA], 7);
    EXPECT_EQ(column[CONV].l, 0);
    EXPECT_EQ(column[CONV].w, 3);
}

TEST_F(Shapes, KeyThatEndsTheFormIsReturnedAndTheFormStillCounts) {
    // F10 both accepts the 3 in the last field and goes back to the caller as the key to act on.
    EXPECT_EQ(run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', "2", KEY_ENTER, "3", KEY_F10})), KEY_F10);
    EXPECT_DOUBLE_EQ(column[CONV].vars[ROW_SAREA], 6);
    // Esc abandons only the field it was pressed in.
    EXPECT_EQ(run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'r', "4", KEY_ENTER, "9", KEY_ESC})), KEY_ESC);
    // The 4 was already accepted with Enter. The 9 is dropped, so the width falls back to the 3
    // remembered from the run above, and the area is 4 * 3 = 12.
    EXPECT_EQ(column[CONV].l, 4);
    EXPECT_EQ(column[CONV].w, 3);
    EXPECT_DOUBLE_EQ(column[CONV].vars[ROW_SAREA], 12);
}

TEST_F(Shapes, EscInTheAreaMenuChoosesNothingAndLeavesTheMenuUp) {
    watt::lastshape = 2;
    column[RAD].vars[ROW_SAREA] = 7;
    // Esc in the menu comes back as Enter, so a caller cannot tell from the key that nothing was
    // chosen.
    EXPECT_EQ(run(watt::getarea, ROW_SAREA, RAD, keys({KEY_F1, KEY_ESC})), KEY_ENTER);
    EXPECT_EQ(nwind, 1);
    EXPECT_EQ(text(32, 15, 9), "Rectangle");
    EXPECT_EQ(watt::lastshape, 2);
    EXPECT_EQ(column[RAD].vars[ROW_SAREA], 7);
}

TEST_F(Shapes, AreaMenuStartsOnTheLastShape) {
    // Entries count from 0, so 3 is Cylinder, and Enter takes the entry the bar starts on.
    watt::lastshape = 3;
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, KEY_ENTER}));
    EXPECT_TRUE(row_has(19, " Cylindrical area "));
    // A remembered shape out of range (a damaged worksheet) starts on the first.
    watt::lastshape = 99;
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, KEY_ENTER}));
    EXPECT_TRUE(row_has(16, " Rectangular area "));
}

TEST_F(Shapes, ConductionOffersRectangleAndCircle) {
    run(watt::getarea, ROW_CAREA, COND, keys({KEY_F1}));
    EXPECT_EQ(text(32, 15, 9), "Rectangle");
    EXPECT_EQ(text(32, 16, 6), "Circle");
    // Two entries on rows 15 and 16 put the bottom border on row 17.
    EXPECT_EQ(tool::windlist[0].y2, 17);

    run(watt::getarea, ROW_CAREA, COND, keys({KEY_F1, 'c', "2", KEY_ENTER}));
    EXPECT_DOUBLE_EQ(column[COND].vars[ROW_CAREA], 3.14159);
    // Conduction keeps its own last choice. Circle is entry 1 in this menu but entry 2 in the
    // four-shape one, so a shared index would point at the wrong shape.
    EXPECT_EQ(watt::lastshape1, 1);
    EXPECT_EQ(watt::lastshape, 0);

    EXPECT_EQ(run(watt::getarea, ROW_CAREA, COND, keys({KEY_F1, KEY_ESC})), KEY_ENTER);
    EXPECT_EQ(watt::lastshape1, 1);
    EXPECT_EQ(nwind, 1);
}

TEST_F(Shapes, SurfaceAreaPrompt) {
    fresh(1);
    // With no keys the run stops at the first prompt, before anything is typed.
    run(watt::getsarea, ROW_SAREA, CONV, {});
    EXPECT_EQ(text(1, 24, 43), "Enter the surface area in square inches, OR");
    EXPECT_EQ(text(1, 25, 24), "Press F1 for assistance.");
    EXPECT_EQ(text(2, 1, 7), "F1:Help");
}

// ---- configuration factor

TEST_F(Shapes, EachConfigurationStoresItsFactor) {
    struct Case {
        std::vector<int> ks;
        int16_t last_before;
        float factor;
        int16_t config, lastconfig;
    };
    // lastconfig is a position in the table, where the separator takes index 3; config counts the
    // real entries alone. The two agree up to 2, and from there config is one less: the vertical
    // plate is position 4 but configuration 3. Down from 2 therefore lands on 4, and Up from 4 on
    // 2.
    const Case cases[] = {
        {keys({KEY_F1, 'b'}), 0, 0.93f, 0, 0},
        {keys({KEY_F1, 'v'}), 0, 1.00f, 1, 1},
        {keys({KEY_F1, 'h'}), 0, 0.90f, 2, 2},
        {keys({KEY_F1, 'p'}), 0, 1.00f, 3, 4},
        {keys({KEY_F1, 'u'}), 0, 1.29f, 4, 5},
        {keys({KEY_F1, 'd'}), 0, 0.65f, 5, 6},
        {keys({KEY_F1, KEY_DOWN, KEY_ENTER}), 2, 1.00f, 3, 4},  // Down skips the separator
        {keys({KEY_F1, KEY_UP, KEY_ENTER}), 4, 0.90f, 2, 2},    // so does Up
        {keys({KEY_F1, KEY_ESC}), 5, 1.29f, 4, 5},              // Esc takes the starting entry
    };
    for (const Case& t : cases) {
        fresh(0);
        // Has to follow fresh, so that the reset cannot undo the starting position.
        watt::lastconfig = t.last_before;
        EXPECT_EQ(run(watt::getconfig, ROW_CONFIG, CONV, t.ks), KEY_ENTER);
        // The factors are floats widened to double, so the row holds double(0.93f), which is not
        // equal to 0.93.
        EXPECT_EQ(column[CONV].vars[ROW_CONFIG], double(t.factor)) << t.config;
        EXPECT_EQ(column[CONV].config, t.config);
        EXPECT_EQ(watt::lastconfig, t.lastconfig);
        EXPECT_EQ(watt::change, 1);
        EXPECT_EQ(nwind, 0);
    }
}

TEST_F(Shapes, ConfigurationTableOnScreen) {
    run(watt::getconfig, ROW_CONFIG, CONV, {});
    EXPECT_EQ(text(1, 24, 32), "To enter a configuration factor:");
    EXPECT_EQ(text(1, 25, 24), "Press F1 for assistance.");

    watt::lastconfig = 5;
    run(watt::getconfig, ROW_CONFIG, CONV, keys({KEY_F1}));
    EXPECT_TRUE(row_has(5, " Configuration factor "));
    EXPECT_EQ(text(15, 6, 53), " The configuration factor relates convection loss to ");
    EXPECT_EQ(text(15, 12, 37), " Configuration                 Factor");
    EXPECT_EQ(attr(16, 12), BOXHI);
    // Entry i is on row 13 + i, so the separator, index 3, is on row 16 and the last choice, index
    // 5, on row 18. The screen holds one CP437 byte a cell, hence the _cp conversion of the UTF-8
    // literal.
    EXPECT_EQ(text(15, 16, 36), std::string(" ═══════════════════════════════════"_cp));
    EXPECT_EQ(text(15, 18, 36), " Horizontal plate, facing up    1.29");
    EXPECT_EQ(attr(16, 18), BOXREV);  // the bar starts on the last entry chosen
    // Column 41 is the u of "up", the entry's hot key, which keeps its highlight inside the bar.
    EXPECT_EQ(attr(41, 18), BOXREVHI);
    EXPECT_EQ(text(1, 24, 80), std::string(80, ' '));
}

// Unlike the area row, these two rows take no typed number: a digit is handed back just as an
// arrow or Esc is.
TEST_F(Shapes, WithoutF1TheKeyIsReturnedAtOnce) {
    for (calculator calc : {watt::getconfig, watt::getcharlen}) {
        for (int key : {int('5'), int(KEY_DOWN), int(KEY_ESC)}) {
            fresh(0);
            column[CONV].vars[ROW_CONFIG] = 1;
            column[CONV].vars[ROW_CHARLEN] = 1;
            EXPECT_EQ(run(calc, calc == watt::getconfig ? ROW_CONFIG : ROW_CHARLEN, CONV, {key}), key);
            EXPECT_EQ(column[CONV].vars[ROW_CONFIG], 1);
            EXPECT_EQ(column[CONV].vars[ROW_CHARLEN], 1);
            EXPECT_EQ(watt::change, 0);
            EXPECT_EQ(nwind, 0);
        }
    }
}

// ---- characteristic length

TEST_F(Shapes, EachShapeGivesItsCharacteristicLength) {
    struct Case {
        int16_t dimunit;
        int entry_key;
        std::vector<int> dims;
        const char* title;
        int title_row;
        double length;
        float l, h, radius;
    };
    // A block gives side * height / (side + height), here 2 * 1 / 3. Upright shapes give their
    // height and a lying cylinder its diameter, remembered as a radius. Horizontal plates give 4 *
    // area / perimeter: 4 * 4 / 8 = 2. In inches, 576 / 144 = 4 square feet and 96 / 12 = 8 feet
    // give the same 2; neither number is remembered as a dimension.
    const Case cases[] = {
        {0, 'b', keys({"2", KEY_ENTER, "1", KEY_ENTER}), " Rectangular block ", 16, 2.0 / 3, 2, 1, 0},
        {0, 'v', keys({"3", KEY_ENTER}), " Vertical cylinder ", 20, 3, 0, 3, 0},
        {0, 'h', keys({"0.5", KEY_ENTER}), " Horizontal cylinder ", 18, 0.5, 0, 0, 0.25f},
        {0, 'p', keys({"3", KEY_ENTER}), " Vertical plate ", 20, 3, 0, 3, 0},
        {0, 'u', keys({"4", KEY_ENTER, "8", KEY_ENTER}), "Horizontal plate", 20, 2, 0, 0, 0},
        {1, 'd', keys({"576", KEY_ENTER, "96", KEY_ENTER}), "Horizontal plate", 20, 2, 0, 0, 0},
    };
    for (const Case& t : cases) {
        fresh(t.dimunit);
        column[CONV].config = 1;
        // Stops in the open form to check its title; the second run below starts over and
        // completes it.
        run(watt::getcharlen, ROW_CHARLEN, CONV, keys({KEY_F1, t.entry_key}));
        EXPECT_TRUE(row_has(t.title_row, t.title)) << t.title;
        EXPECT_EQ(nwind, 2);

        std::vector<int> ks = keys({KEY_F1, t.entry_key});
        ks.insert(ks.end(), t.dims.begin(), t.dims.end());
        EXPECT_EQ(run(watt::getcharlen, ROW_CHARLEN, CONV, ks), KEY_ENTER);
        const watt::col& k = column[CONV];
        EXPECT_DOUBLE_EQ(k.vars[ROW_CHARLEN], t.length) << t.title;
        EXPECT_EQ(k.l, t.l);
        EXPECT_EQ(k.h, t.h);
        EXPECT_EQ(k.radius, t.radius);
        EXPECT_EQ(k.config, 1);  // the configuration is not touched
        EXPECT_EQ(nwind, 0);
    }
}

TEST_F(Shapes, NoLengthKeepsTheRow) {
    // Two zero sides would make the block's formula 0 / 0, and a perimeter left at 0 would divide
    // the plate's area by zero. In these cases the row keeps its 0.5 and the calculator still
    // returns Enter.
    for (auto ks : {keys({KEY_F1, 'b', "0", KEY_ENTER, "0", KEY_ENTER}),  // no block
                    keys({KEY_F1, 'u', "4", KEY_ENTER, KEY_ENTER}),       // no perimeter
                    keys({KEY_F1, 1})}) {                                // the separator's place holder
        fresh(0);
        column[CONV].vars[ROW_CHARLEN] = 0.5;
        EXPECT_EQ(run(watt::getcharlen, ROW_CHARLEN, CONV, ks), KEY_ENTER);
        EXPECT_EQ(column[CONV].vars[ROW_CHARLEN], 0.5);
        EXPECT_EQ(nwind, 0);
    }
}

TEST_F(Shapes, CharacteristicLengthOffersTheAreaDimensions) {
    run(watt::getarea, ROW_SAREA, CONV, keys({KEY_F1, 'b', "1", KEY_ENTER, "2", KEY_ENTER, "3", KEY_ENTER}));
    run(watt::getcharlen, ROW_CHARLEN, CONV, keys({KEY_F1, 'b'}));
    EXPECT_EQ(text(15, 18, 24), "Longest horizontal side:");
    // The field offers the remembered length as it stands, not the larger of length 1 and width 2.
    EXPECT_EQ(text(40, 18, 2), "1 ");
    EXPECT_EQ(text(40, 19, 2), "3 ");
}

TEST_F(Shapes, BothShapeTablesShareTheLastEntry) {
    run(watt::getcharlen, ROW_CHARLEN, CONV, keys({KEY_F1, 'h', "1", KEY_ENTER}));
    EXPECT_EQ(watt::lastconfig, 2);
    // Enter alone picks the horizontal cylinder, since the bar starts on the entry chosen in the
    // other table.
    run(watt::getconfig, ROW_CONFIG, CONV, keys({KEY_F1, KEY_ENTER}));
    EXPECT_EQ(column[CONV].config, 2);
    EXPECT_EQ(column[CONV].vars[ROW_CONFIG], double(0.90f));

    watt::lastconfig = 6;
    run(watt::getcharlen, ROW_CHARLEN, CONV, keys({KEY_F1}));
    // This table starts two rows lower than the factor table: entry i is on row 15 + i, so 6 is on
    // row 21 and the separator on row 18.
    EXPECT_EQ(attr(16, 21), BOXREV);
    EXPECT_EQ(text(15, 18, 32), std::string(" ═══════════════════════════════"_cp));
}

}  // namespace
