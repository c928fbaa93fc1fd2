/*
 * Plays scripted keys into the worksheet's row routines and checks the screen, the stored column
 * values and the key handed back. Two generated tables in a directory per test stand behind the
 * lists. run() closes leftover windows, opens the worksheet and returns -1 when the keys run out,
 * so a script that stops short leaves its window open for inspection. Column values, unit settings
 * and the change flag outlive a run(), so later runs in a test build on earlier ones until fresh()
 * starts over.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cp437.h"
#include "tool/box.h"
#include "watt/mass.h"
#include "watt/properties.h"
#include "watt/materials.h"
#include "watt/units.h"
#include "watt_fixture.h"

using namespace tool;
using namespace watt;
namespace fs = std::filesystem;

namespace {

// Indexes into column[], not the values of its type field: index 0 holds type 5. Index 1 has no
// name because no test here works on it.
constexpr int WARMUP = 0, CONDUCTION = 2, RADIATION = 3, PROCESS = 4;

// Joins two key scripts. The left one is taken by value, so a script kept in a case table is not
// altered when keys are appended to it. A braced list cannot be an operand of +, which is why
// callers spell out std::vector<int>{...}.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives one key per character and then the key that ends the entry: typed("0.25", KEY_DOWN) is
// '0', '.', '2', '5', KEY_DOWN.
std::vector<int> typed(const std::string& text, int end = KEY_ENTER) {
    std::vector<int> k(text.begin(), text.end());
    k.push_back(end);
    return k;
}

// Sixteen lines per file, headings at 0 and 8, distinct values per list.
std::string watt1_fixture() {
    // Entry 3 reads "Mat3, 103, 0.13, 23, 53". As no number occurs twice, a routine that looked in
    // the wrong list or one line off would store a value the tests notice.
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (i % 8 == 0)
            s += "{Group " + std::to_string(i) + ", 1, 1, 1, 1\n";
        else
            s += "Mat" + std::to_string(i) + ", " + std::to_string(100 + i) + ", 0." +
                 std::to_string(10 + i) + ", " + std::to_string(20 + i) + ", " + std::to_string(50 + i) +
                 "\n";
    }
    return s;
}

std::string watt2_fixture() {
    // Entry 3 reads "Surf3, 0.53". The highest value is 0.65, so every listed emissivity is within
    // the 0 to 1 that the row accepts.
    std::string s;
    for (int i = 0; i < 16; ++i)
        s += (i % 8 == 0 ? "{Surfaces " + std::to_string(i) + ", 0\n"
                         : "Surf" + std::to_string(i) + ", 0." + std::to_string(50 + i) + "\n");
    return s;
}

struct Lookups : WattScreen {
    fs::path dir;
    size_t keys_left = 0;

    void SetUp() override {
        WattScreen::SetUp();
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir =
            fs::temp_directory_path() /
            ("watt_lookups_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        // Both files have to be on disk before fresh(), which reads them.
        file("WATT1.DAT", watt1_fixture());
        file("WATT2.DAT", watt2_fixture());
        fresh();
    }
    void TearDown() override {
        WattScreen::TearDown();
        fs::remove_all(dir);
    }

    // A fresh program over the fixture tables.
    void fresh() {
        // Loops call this for each case, because picked indexes, stored values, change and dimunit
        // would otherwise carry over from the case before.
        reset_program();
        initvar();
        read_watt1((dir / "WATT1.DAT").string().c_str());
        read_watt2((dir / "WATT2.DAT").string().c_str());
    }

    std::string file(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // Binary mode keeps each line end a single byte. The stream is a temporary that closes at
        // the end of this statement, so the file is complete when its path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Runs one row routine on the worksheet screen; its key, or -1 when the
    // keys ran out first (the screen is then left as it was).
    int run(int (*routine)(int, int), int row, int c, const std::vector<int>& keys) {
        // An earlier run that ran out of keys may have left windows open, and they would upset the
        // nwind counts.
        close_all_windows();
        platform::Headless hl(keys);
        // Stays -1 when the keys run out inside the routine, since the assignment below is then
        // not reached.
        int key = -1;
        hl.run([&] {
            open_screen();
            key = routine(row, c);
        });
        keys_left = hl.keys_left();
        return key;
    }
    int mass(const std::vector<int>& keys, int c = WARMUP) { return run(getmass, ROW_MASS, c, keys); }

    // Finds the text at any column of the line, where the text() checks fix the column as well.
    static bool on_line(int line, const std::string& s) {
        return platform::Headless::row_text(line).find(s) != std::string::npos;
    }
};

// One worksheet row that offers a list, with what is needed to run it and to find its result. The
// tests loop over these so that all four rows keep to the same behaviour.
struct Property {
    const char* name;
    int (*routine)(int, int);
    int row, c;
    // column[c].*index is the entry the list opens on, and after a pick the entry chosen. The same
    // field serves different lists: index1 is used for conductivity, for emissivity and, in the
    // mass calculator, for density.
    int16_t col::*index;
    const data* table;
    const char* title;
    int title_line;
};

const Property properties[] = {
    {"specific heat", getspheat, ROW_SPHEAT, WARMUP, &col::index2, spheat, " Select Specific Heat ", 6},
    {"conductivity", get_conductivity, ROW_CONDUCTIVITY, CONDUCTION, &col::index1, conduc,
     " Select Conductivity ", 6},
    {"emissivity", get_emissivity, ROW_EMISSIVITY, RADIATION, &col::index1, emiss, " Select Emissivity ", 6},
    {"latent heat", get_latht, ROW_LATHT, PROCESS, &col::index3, fusion, " Select Latent Heat ", 3},
};

TEST_F(Lookups, PropertyListOpensOnTheColumnsEntry) {
    for (const Property& p : properties) {
        fresh();
        column[p.c].*p.index = 3;
        EXPECT_EQ(run(p.routine, p.row, p.c, {KEY_F1}), -1);
        EXPECT_TRUE(on_line(p.title_line, p.title)) << p.name;
        EXPECT_EQ(text(31, 7, 8), "Material") << p.name;
        EXPECT_EQ(attr(31, 7), BOXHI) << p.name;
        std::string name = p.table[3].s;
        // The extra blank shows that the name ends there; without it "Mat3" would also match a
        // longer name with the same start.
        EXPECT_EQ(text(31, 8, static_cast<int>(name.size()) + 1), name + " ")
            << p.name;  // starts on the entry
        EXPECT_EQ(attr(31, 8), BOXREV) << p.name;
        // Column 69 is far beyond the name, so this checks that the bar covers the whole line.
        EXPECT_EQ(attr(69, 8), BOXREV) << p.name;
        std::string msg = "Use cursor keys or PageUp/PageDown. Press RETURN to select.";
        EXPECT_EQ(text(1, 24, static_cast<int>(msg.size())), msg) << p.name;
    }
    // The screen still holds the last property of the loop, so this line depends on latent heat
    // being last in the table.
    EXPECT_EQ(text(31, 4, 36), "Values for solids are latent heat of");
}

TEST_F(Lookups, PropertyListStoresThePickedEntry) {
    struct Keys {
        std::vector<int> keys;
        int picked;
    };
    const Keys ways[] = {
        {{KEY_F1, KEY_ESC}, 3},  // Esc: the entry the bar started on
        {{KEY_F1, KEY_DOWN, KEY_ENTER}, 4},
        {typed("0.7", KEY_F1) + std::vector<int>{KEY_ENTER}, 3},  // F1 drops the typed text
    };
    for (const Property& p : properties)
        for (const Keys& w : ways) {
            // A pick moves the stored index, so every way of choosing has to start from entry 3
            // again.
            fresh();
            column[p.c].*p.index = 3;
            // Leaving the list counts as finishing the row with Enter, even when the list was left
            // with Esc.
            EXPECT_EQ(run(p.routine, p.row, p.c, w.keys), KEY_ENTER) << p.name;
            EXPECT_EQ(column[p.c].vars[p.row], p.table[w.picked].x) << p.name;
            EXPECT_EQ(column[p.c].*p.index, w.picked) << p.name;
            EXPECT_EQ(change, 1) << p.name;
            EXPECT_EQ(nwind, 0) << p.name;
        }
}

TEST_F(Lookups, PropertyRowTakesATypedValue) {
    for (const Property& p : properties) {
        fresh();
        // The key that ends the entry is handed back to the caller, here Down instead of Enter.
        EXPECT_EQ(run(p.routine, p.row, p.c, typed("0.25", KEY_DOWN)), KEY_DOWN) << p.name;
        // 0.25 is exact in binary, so comparing with a float brings in no rounding.
        EXPECT_EQ(column[p.c].vars[p.row], 0.25f) << p.name;
        EXPECT_EQ(change, 1) << p.name;

        // Cleared so that the second run can show that a plain Enter on the row neither alters the
        // value nor reports a change.
        change = 0;
        EXPECT_EQ(run(p.routine, p.row, p.c, {KEY_ENTER}), KEY_ENTER) << p.name;
        EXPECT_EQ(column[p.c].vars[p.row], 0.25f) << p.name;
        EXPECT_EQ(change, 0) << p.name;
    }
}

TEST_F(Lookups, EmissivityAboveOneIsRefused) {
    column[RADIATION].vars[ROW_EMISSIVITY] = 0.9;
    EXPECT_EQ(run(get_emissivity, ROW_EMISSIVITY, RADIATION, typed("1.5", KEY_ENTER)), -1);  // the error waits
    EXPECT_NE(text(1, 16, 80).find("Emissivity is 0 to 1, not accepted"), std::string::npos);
    // The added Enter closes the error window. The row then ends with its old 0.9 in place.
    EXPECT_EQ(run(get_emissivity, ROW_EMISSIVITY, RADIATION, typed("1.5", KEY_ENTER) + std::vector<int>{KEY_ENTER}),
              KEY_ENTER);
    EXPECT_EQ(column[RADIATION].vars[ROW_EMISSIVITY], 0.9);
    // The upper bound itself is accepted.
    EXPECT_EQ(run(get_emissivity, ROW_EMISSIVITY, RADIATION, typed("1", KEY_ENTER)), KEY_ENTER);
    EXPECT_EQ(column[RADIATION].vars[ROW_EMISSIVITY], 1.0);
}

TEST_F(Lookups, Prompts) {
    struct Case {
        int (*routine)(int, int);
        int row, c;
        std::string prompt;
    };
    // Specific heat and mass appear twice because their wording depends on the column: heat sink
    // in one, processed material in the other.
    const Case cases[] = {
        {getspheat, ROW_SPHEAT, WARMUP, "Enter specific heat of the heat sink in BTU/(lb °F), OR"_cp},
        {getspheat, ROW_SPHEAT, PROCESS,
         "Enter specific heat of the processed material in BTU/(lb °F), OR"_cp},
        {get_conductivity, ROW_CONDUCTIVITY, CONDUCTION,
         "Enter conductivity of material in (BTU in)/(hr sq ft °F), OR"_cp},
        {get_emissivity, ROW_EMISSIVITY, RADIATION, "Enter emissivity of the surface, OR"},
        {get_latht, ROW_LATHT, PROCESS,
         "If material melts or vaporizes in processing, enter latent heat in BTU/lb, OR"},
        {getmass, ROW_MASS, WARMUP, "Enter mass of the heat sink in pounds, OR"},
        {getmass, ROW_MASS, PROCESS, "Enter mass of the processed material in pounds, OR"},
    };
    for (const Case& c : cases) {
        // With no keys at all the routine stops at its first wait, and the prompt is still on the
        // screen.
        run(c.routine, c.row, c.c, {});
        // size() equals the number of screen columns because _cp yields one byte per character; in
        // UTF-8 the degree sign would count as two.
        EXPECT_EQ(text(1, 24, static_cast<int>(c.prompt.size())), c.prompt);
        EXPECT_EQ(text(1, 25, 24), "Press F1 for assistance.");
    }
}

TEST_F(Lookups, ListStartingOnAHeadingOrOutsideTheTable) {
    struct Case {
        int16_t start;
        std::vector<int> keys;
        int bar_line;  // where the bar stands when the list opens
        int stored;    // entry stored, -1 for none
    };
    const Case cases[] = {
        {0, {KEY_ENTER}, 9, 1},    // first line a heading: the bar goes down
        {8, {KEY_ENTER}, 13, 9},   // heading inside the list: shown 4..15, bar on 9
        {0, {KEY_ESC}, 9, -1},     // Esc would hand back the heading: nothing stored
        {500, {KEY_ESC}, 19, 15},  // an index beyond the table starts on its last entry
        {-3, {KEY_ENTER}, 9, 1},
    };
    for (const Case& c : cases) {
        fresh();
        column[WARMUP].index2 = c.start;
        column[WARMUP].vars[ROW_SPHEAT] = 0.5;
        // Stops with the list open to see where the bar starts; the next run repeats the F1 and
        // goes on to the choice.
        run(getspheat, ROW_SPHEAT, WARMUP, {KEY_F1});
        EXPECT_EQ(attr(31, c.bar_line), BOXREV) << c.start;
        EXPECT_EQ(run(getspheat, ROW_SPHEAT, WARMUP, std::vector<int>{KEY_F1} + c.keys), KEY_ENTER);
        if (c.stored < 0) {
            EXPECT_EQ(column[WARMUP].vars[ROW_SPHEAT], 0.5) << c.start;
            // The index stays as well, although the bar had moved off the heading.
            EXPECT_EQ(column[WARMUP].index2, c.start) << c.start;
        } else {
            EXPECT_EQ(column[WARMUP].vars[ROW_SPHEAT], spheat[c.stored].x) << c.start;
            EXPECT_EQ(column[WARMUP].index2, c.stored) << c.start;
        }
    }
}

TEST_F(Lookups, ShortAndEmptyTables) {
    // Three entries without a heading are fewer than the twelve lines a list can show. One Down
    // from A reaches B.
    read_watt2(file("SHORT.DAT", "A, 0.1\nB, 0.2\nC, 0.3\n").c_str());
    EXPECT_EQ(run(get_emissivity, ROW_EMISSIVITY, RADIATION, {KEY_F1, KEY_DOWN, KEY_ENTER}), KEY_ENTER);
    // The table value is a float, and the double 0.2 would not compare equal to it.
    EXPECT_EQ(column[RADIATION].vars[ROW_EMISSIVITY], 0.2f);  // listed in three lines

    read_watt2(file("EMPTY.DAT", "").c_str());
    column[RADIATION].vars[ROW_EMISSIVITY] = 0.9;
    // No key follows the F1, so KEY_ENTER can come back only if an empty table opens no list that
    // waits.
    EXPECT_EQ(run(get_emissivity, ROW_EMISSIVITY, RADIATION, {KEY_F1}), KEY_ENTER);
    EXPECT_EQ(column[RADIATION].vars[ROW_EMISSIVITY], 0.9);
    EXPECT_EQ(nwind, 0);
}

TEST_F(Lookups, MassCalculatorWindow) {
    // 0 selects feet, as the volume label below shows. The tests that leave dimunit alone work in
    // inches.
    dimunit = 0;
    mass({KEY_F1});
    EXPECT_TRUE(on_line(4, " Calculate Mass "));
    EXPECT_EQ(text(26, 5, 30), "Calculate mass from volume and");
    EXPECT_EQ(text(26, 10, 19), "Density (lb/cu ft):");
    EXPECT_EQ(text(26, 12, 32), std::string("────────────────────────────────"_cp));
    EXPECT_EQ(text(26, 13, 15), "Volume (cu feet");
    EXPECT_EQ(text(26, 15, 28), "Calculate volume of cylinder");
    EXPECT_EQ(attr(46, 10), BOXREV);  // the density field is edited at once
    EXPECT_EQ(attr(26, 10), BOX);
    EXPECT_EQ(text(1, 24, 65), "Enter numbers or move bar to lookup/calculate, then press RETURN.");
}

TEST_F(Lookups, MassIsDensityTimesVolume) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        float dens, vol;  // before
        double mass;      // row afterwards
    };
    // In the first case Down ends the 500 and lands on the look-up line, the next Down passes the
    // separator to the volume field, and 500 * 0.5 gives 250. In the last, 1e-6 * 1e-5 is 1e-11,
    // under the limit, so the row stays BLANK.
    const Case cases[] = {
        {"typed density and volume, Enter",
         typed("500", KEY_DOWN) + std::vector<int>{KEY_DOWN} + typed("0.5"), 0, 0, 250},
        {"Esc on the look-up line", {KEY_DOWN, KEY_ESC}, 500, 0.5f, 250},
        {"Esc in the density field", {KEY_ESC}, 500, 0.5f, 250},
        {"Enter on the density field", {KEY_ENTER}, 500, 0.5f, 250},
        {"a product of 1e-10 or less leaves the row", {KEY_ENTER}, 1e-6f, 1e-5f, BLANK},
    };
    for (const Case& c : cases) {
        fresh();
        dimunit = 0;
        column[WARMUP].dens = c.dens;
        column[WARMUP].vol = c.vol;
        EXPECT_EQ(mass(std::vector<int>{KEY_F1} + c.keys), KEY_ENTER) << c.what;
        EXPECT_EQ(column[WARMUP].vars[ROW_MASS], c.mass) << c.what;
        // Holds for the last case too, where the row itself is not written.
        EXPECT_EQ(change, 1) << c.what;
        EXPECT_EQ(nwind, 0) << c.what;
    }
}

TEST_F(Lookups, MassTypedInTheRow) {
    EXPECT_EQ(mass(typed("100", KEY_UP)), KEY_UP);
    EXPECT_EQ(column[WARMUP].vars[ROW_MASS], 100);
    massunit = 1;
    mass(typed("100"));
    // The row is kept in pounds whatever unit is typed: 100 * 2.205 = 220.5.
    EXPECT_FLOAT_EQ(column[WARMUP].vars[ROW_MASS], 220.5f);
    change = 0;
    // Confirming the displayed figure must not convert it a second time.
    mass({KEY_ENTER});
    EXPECT_FLOAT_EQ(column[WARMUP].vars[ROW_MASS], 220.5f);
    EXPECT_EQ(change, 0);
}

// F1, then Down from the density field to the block (4) or cylinder (5) line.
std::vector<int> to_entry(int entry) {
    std::vector<int> k{KEY_F1, KEY_DOWN, KEY_DOWN};  // 0 -> 1 -> 3 (the separator is passed)
    // Adds one Down for each line below the volume field: one for the block, two for the cylinder.
    for (int e = 3; e < entry; ++e) k.push_back(KEY_DOWN);
    k.push_back(KEY_ENTER);
    return k;
}

TEST_F(Lookups, BlockVolume) {
    dimunit = 0;
    mass(to_entry(4));
    EXPECT_TRUE(on_line(15, " Rectangular block "));
    EXPECT_EQ(text(35, 16, 22), "Enter dimensions in fe");
    EXPECT_EQ(text(35, 19, 7), "Height:");

    // The third Enter closes the block window and puts 1 * 2 * 3 = 6 into the volume field.
    mass(to_entry(4) + typed("1") + typed("2") + typed("3"));
    EXPECT_EQ(column[WARMUP].vol, 6.0f);
    EXPECT_EQ(column[WARMUP].l, 1.0f);
    EXPECT_EQ(column[WARMUP].w, 2.0f);
    EXPECT_EQ(column[WARMUP].h, 3.0f);
    EXPECT_NE(text(46, 13, 10).find('6'), std::string::npos);

    fresh();
    // The same block in inches. Dimensions and volume are stored in feet, so vol is 6 again, while
    // the field shows 6 * 1728 = 10368 cubic inches.
    mass(to_entry(4) + typed("12") + typed("24") + typed("36"));  // inches
    EXPECT_FLOAT_EQ(column[WARMUP].vol, 6.0f);
    EXPECT_NE(text(46, 13, 10).find("10368"), std::string::npos) << text(46, 13, 10);
    EXPECT_EQ(nwind, 1);  // back in the calculator
}

TEST_F(Lookups, ConfirmingTheOfferedDimensionsKeepsThemExact) {
    column[WARMUP].l = 1.2345f;  // shown rounded in inches
    column[WARMUP].w = 2;
    column[WARMUP].h = 3;
    // Plain Enters accept the offered figures. Reading the rounded text back and dividing by 12
    // would shift 1.2345 slightly, hence the exact comparison that follows.
    mass(to_entry(4) + std::vector<int>{KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(column[WARMUP].l, 1.2345f);
    EXPECT_FLOAT_EQ(column[WARMUP].vol, 1.2345f * 6);
}

TEST_F(Lookups, CylinderVolume) {
    dimunit = 0;
    mass(to_entry(5));
    EXPECT_TRUE(on_line(16, " Cylindrical volume "));
    EXPECT_EQ(text(35, 18, 9), "Diameter:");

    EXPECT_EQ(mass(to_entry(5) + typed("2") + typed("3") + std::vector<int>{KEY_ESC}), KEY_ENTER);
    // The diameter is asked for but the radius is stored: 2 / 2 = 1. The volume is then 3.14159 *
    // 1 * 1 * 3.
    EXPECT_EQ(column[WARMUP].radius, 1.0f);
    EXPECT_EQ(column[WARMUP].l, 3.0f);
    EXPECT_FLOAT_EQ(column[WARMUP].vol, 3 * 3.14159f);
    EXPECT_EQ(column[WARMUP].vars[ROW_MASS], BLANK);  // no density yet
}

TEST_F(Lookups, DensityLookedUpInTheCalculator) {
    column[PROCESS].index1 = 2;
    column[PROCESS].vol = 2;
    dimunit = 0;
    mass({KEY_F1, KEY_DOWN, KEY_ENTER}, PROCESS);
    EXPECT_TRUE(on_line(6, " Select Density "));
    EXPECT_EQ(text(31, 8, 4), "Mat2");

    // Down and Enter open the list on entry 2, Down and Enter pick entry 3, and the last Enter
    // closes the calculator.
    EXPECT_EQ(mass({KEY_F1, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ENTER}, PROCESS), KEY_ENTER);
    EXPECT_EQ(column[PROCESS].index1, 3);
    EXPECT_EQ(column[PROCESS].dens, density[3].x);
    // Doubling is exact in floating point, so equality can be asked for.
    EXPECT_EQ(column[PROCESS].vars[ROW_MASS], 2.0 * density[3].x);
}

TEST_F(Lookups, NumbersThatAreNotFiniteAreRefused) {
    // 1e999 is beyond the range of a double and reads as infinity.
    const std::vector<int> huge = typed("1e999");
    struct Case {
        const char* what;
        int (*routine)(int, int);
        int row, c;
        std::vector<int> keys;
        float vol, l;  // afterwards; the calculator ends with its Esc
    };
    // In the two "huge" volume cases each dimension fits a float and the volume alone is too
    // large, around 1e57 for the block against a limit near 3.4e38. A check on the dimensions
    // alone would miss it.
    const Case cases[] = {
        {"mass row", getmass, ROW_MASS, WARMUP, huge, 3, 1},
        {"specific heat row", getspheat, ROW_SPHEAT, WARMUP, huge, 3, 1},
        {"latent heat row", get_latht, ROW_LATHT, PROCESS, huge, 3, 1},
        {"density field", getmass, ROW_MASS, WARMUP, std::vector<int>{KEY_F1} + huge, 3, 1},
        {"volume field", getmass, ROW_MASS, WARMUP, std::vector<int>{KEY_F1, KEY_DOWN, KEY_DOWN} + huge, 3,
         1},
        {"block length", getmass, ROW_MASS, WARMUP, to_entry(4) + huge + typed("5") + typed("5"), 3, 1},
        {"cylinder diameter", getmass, ROW_MASS, WARMUP, to_entry(5) + huge + typed("5"), 3, 1},
        {"volume of a huge block", getmass, ROW_MASS, WARMUP,
         to_entry(4) + typed("1e30") + typed("1e30") + std::vector<int>{KEY_ENTER}, 3, 1},
        {"volume of a huge cylinder", getmass, ROW_MASS, WARMUP, to_entry(5) + typed("1e38") + typed("1e38"),
         3, 1},
    };
    for (const Case& c : cases) {
        fresh();
        col& k = column[c.c];
        k.vars[c.row] = 7;
        // Known values, so that a refused number that still got stored anywhere shows up below.
        k.dens = 2, k.vol = 3, k.l = k.w = k.h = k.radius = 1;
        bool calculator = c.keys.front() == KEY_F1;
        run(c.routine, c.row, c.c, c.keys);
        // Either the error window alone, or the error on top of the calculator. The block and
        // cylinder windows are closed before the error appears, or the count would be 3.
        EXPECT_EQ(nwind, calculator ? 2 : 1) << c.what;
        EXPECT_TRUE(on_line(15, " Error ")) << c.what;
        EXPECT_TRUE(on_line(16, " too large, not accepted")) << c.what;

        // Enter closes the error and Esc ends the calculator, which then still works out the mass.
        EXPECT_EQ(run(c.routine, c.row, c.c, c.keys + std::vector<int>{KEY_ENTER, KEY_ESC}), KEY_ENTER)
            << c.what;
        EXPECT_FLOAT_EQ(k.vol, c.vol) << c.what;
        EXPECT_FLOAT_EQ(k.l, c.l) << c.what;
        EXPECT_EQ(k.dens, 2) << c.what;
        EXPECT_EQ(k.radius, 1) << c.what;
        // The calculator gives the old density times the old volume, 2 * 3 = 6; a row that refused
        // its number keeps 7.
        EXPECT_FLOAT_EQ(k.vars[c.row], calculator ? 2 * c.vol : 7) << c.what;
    }
}

}  // namespace
