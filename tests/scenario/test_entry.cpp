#include <cstring>
#include <string>

#include "tool/box.h"
#include "watt/units.h"
#include "watt/wat_file.h"
#include "watt_fixture.h"

using namespace tool;
using watt::BLANK;
using watt::column;

namespace {

// Keys that type a text and end it with Enter.
std::vector<int> typed(const std::string& text, int end = KEY_ENTER) {
    std::vector<int> k(text.begin(), text.end());
    k.push_back(end);
    return k;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> downs(int n) { return std::vector<int>(static_cast<size_t>(n), KEY_DOWN); }

struct Entry : WattScreen {
    void SetUp() override {
        WattScreen::SetUp();
        watt::initvar();
    }
};

TEST_F(Entry, TemperatureBounds) {
    struct Case {
        int16_t unit;
        const char* text;
        bool accepted;
        double stored;
    };
    const Case cases[] = {
        {0, "-460", true, -460},  {0, "-461", false, 0},   {0, "2000", true, 2000},
        {0, "2001", false, 0},    {1, "-273", true, -459.4}, {1, "-274", false, 0},
        {1, "1093", true, 1999.4}, {1, "1094", false, 0},
    };
    for (const Case& c : cases) {
        watt::reset_program();
        watt::initvar();
        watt::tempunit = c.unit;
        EXPECT_EQ(loop(downs(1) + typed(c.text)), -1);
        double v = column[0].vars[watt::ROW_AMB];
        if (c.accepted) {
            EXPECT_NEAR(v, c.stored, 1e-4) << c.text;
            EXPECT_EQ(nwind, 0) << c.text;
        } else {
            EXPECT_EQ(v, BLANK) << c.text;
            std::string low = text(36, 13, 19), high = text(36, 13, 20);
            EXPECT_TRUE(low == "Temperature too low" || high == "Temperature too high") << c.text;
            EXPECT_EQ(text(39, 15, 12), "Press a key.") << c.text;
            EXPECT_EQ(attr(39, 15), BOXHI);
        }
        EXPECT_EQ(watt::change, 1) << c.text;  // a refused entry still counts
    }
}

TEST_F(Entry, TooLowWindowClosesOnAKeyAndTheKeyEndsTheEntry) {
    loop(downs(1) + typed("-500") + std::vector<int>{KEY_DOWN});
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(cursor_line(), 6);  // the Down that closed the window moved the cursor
    EXPECT_EQ(column[0].vars[watt::ROW_AMB], BLANK);
}

TEST_F(Entry, EmptiedFieldClearsAndUntouchedFieldKeeps) {
    column[1].vars[watt::ROW_AMB] = 70;
    loop(std::vector<int>{KEY_RIGHT} + downs(1) + std::vector<int>{KEY_ENTER, KEY_BACKSPACE, KEY_ENTER});
    EXPECT_EQ(column[1].vars[watt::ROW_AMB], 70);  // Backspace in the empty field does nothing
    loop(std::vector<int>{KEY_RIGHT} + downs(1) + std::vector<int>{'5', KEY_BACKSPACE, KEY_ENTER});
    EXPECT_EQ(column[1].vars[watt::ROW_AMB], BLANK);
}

TEST_F(Entry, WarmupTemperaturesAreShared) {
    watt::ncol = 6;
    column[5] = column[0];
    column[0].vars[watt::ROW_TF] = column[5].vars[watt::ROW_TF] = 250;
    const std::vector<int> go = downs(3) + typed("300");

    loop(go);
    EXPECT_EQ(text(21, 8, 42).find("Caution"), 16u);
    EXPECT_EQ(text(21, 12, 40), "Copy this temperature to other columns  ");
    EXPECT_EQ(attr(21, 12), BOXREVHI);
    EXPECT_EQ(attr(22, 12), BOXREV);

    struct Case {
        int answer;
        double first, second;
    };
    for (const Case& c : {Case{'a', 250, 250}, Case{'c', 300, 300}, Case{KEY_ENTER, 300, 300}, Case{KEY_ESC, 300, 300}}) {
        column[0].vars[watt::ROW_TF] = column[5].vars[watt::ROW_TF] = 250;
        watt::anychange = 0;
        loop(go + std::vector<int>{c.answer});
        EXPECT_EQ(column[0].vars[watt::ROW_TF], c.first) << c.answer;
        EXPECT_EQ(column[5].vars[watt::ROW_TF], c.second) << c.answer;
        EXPECT_EQ(nwind, 0) << "the loop closes the Caution window";
        EXPECT_EQ(watt::anychange, c.answer == 'a' ? 0 : 1) << "only a copy alters the worksheet";
    }
}

TEST_F(Entry, BlankSecondWarmupColumnAlsoAsks) {
    watt::ncol = 6;
    column[5] = column[0];
    loop(downs(1) + typed("70"));
    EXPECT_EQ(text(21, 8, 42).find("Caution"), 16u);
}

TEST_F(Entry, CopiedWarmupTemperatureRecalculatesEveryWarmupColumn) {
    watt::ncol = 6;
    for (int k : {0, 5}) {
        auto& w = column[k].vars;
        w[watt::ROW_AMB] = 70;
        w[watt::ROW_INIT] = 70;
        w[watt::ROW_TF] = 200;
        w[watt::ROW_MASS] = 10;
        w[watt::ROW_SPHEAT] = 0.2;
        w[watt::ROW_TIME] = 0.5;
    }
    column[5].type = watt::TYPE_WARMUP;
    column[5].autocalc = 1;
    column[5].vars[watt::ROW_HEAT] = BLANK;
    loop(downs(3) + typed("270") + std::vector<int>{'c'});
    EXPECT_NEAR(column[0].vars[watt::ROW_HEAT], 234.47, 0.01);
    EXPECT_NEAR(column[5].vars[watt::ROW_HEAT], 234.47, 0.01);
}

// After Copy in the Caution dialog every warmup column shows the heat its
// new temperature gives, not only the cursor's column.
TEST_F(Entry, CopiedTemperatureRedrawsOtherWarmupHeats) {
    std::vector<int> keys = downs(1) + typed("70") + downs(1) + typed("70") + downs(1) + typed("270") + downs(10) +
                            typed("10") + downs(1) + typed("0.2") + downs(2) + typed("30") +
                            std::vector<int>{KEY_F4, 'c'} + std::vector<int>(13, KEY_UP) + typed("370") +
                            std::vector<int>{'c'};
    loop(keys);
    ASSERT_EQ(watt::ncol, 6);
    ASSERT_EQ(column[1].type, watt::TYPE_WARMUP);
    EXPECT_NEAR(column[1].vars[watt::ROW_HEAT], 351.7, 0.05);
    EXPECT_EQ(text(22, 21, 10), "     351.7");
    EXPECT_EQ(text(34, 21, 10), "     351.7");
}

TEST_F(Entry, HeatTypedAndAutomatic) {
    const std::vector<int> to_heat = downs(17);
    loop(to_heat + typed("120", KEY_UP));
    EXPECT_EQ(column[0].autocalc, 0);
    EXPECT_EQ(column[0].vars[watt::ROW_HEAT], 120);
    EXPECT_EQ(watt::anychange, 1);  // a save would store it
    EXPECT_EQ(watt::change, 0);     // but nothing is recalculated
    EXPECT_EQ(text(22, 21, 10), "     (120)");

    loop(to_heat + typed("="));
    EXPECT_EQ(column[0].autocalc, 1);
    EXPECT_EQ(column[0].vars[watt::ROW_HEAT], BLANK);  // inputs still missing
    EXPECT_EQ(watt::anychange, 1);
}

TEST_F(Entry, HeatOfferedAndKeptOnEnter) {
    loop(downs(17) + std::vector<int>{KEY_ENTER});
    EXPECT_EQ(column[0].vars[watt::ROW_HEAT], BLANK);
    EXPECT_EQ(column[0].autocalc, 1);
    loop(downs(17));
    EXPECT_EQ(text(22, 21, 10), "0         ");  // the BLANK heat is offered as zero
    EXPECT_EQ(text(1, 24, 70), "Enter warmup power or '=' for automatic calculation (Calc now ON)     ");
}

TEST_F(Entry, AirFlowZeroOrNegativeEndsBlank) {
    for (const char* t : {"0", "-3", ""}) {
        column[1].vars[watt::ROW_AIRVEL] = 5;
        loop(std::vector<int>{KEY_RIGHT} + downs(7) + std::vector<int>{'1', KEY_BACKSPACE} + typed(t));
        if (std::string(t) == "-3")
            EXPECT_EQ(column[1].vars[watt::ROW_AIRVEL], 3) << "negative speeds are taken as their size";
        else
            EXPECT_EQ(column[1].vars[watt::ROW_AIRVEL], BLANK) << t;
    }
}

TEST_F(Entry, PlainFieldsConvertAndZeroCheck) {
    // Process column: time in minutes by default.
    const std::vector<int> to_time = std::vector<int>(4, KEY_RIGHT) + downs(16);
    loop(to_time + typed("90"));
    EXPECT_EQ(column[4].vars[watt::ROW_TIME], 1.5);
    EXPECT_EQ(text(1, 24, 45), "Enter the desired process cycle time in minut");
    loop(to_time + typed("0"));
    EXPECT_EQ(column[4].vars[watt::ROW_TIME], BLANK);

    // Conduction path in inches by default, stored in inches.
    loop(std::vector<int>{KEY_RIGHT, KEY_RIGHT} + downs(9) + typed("2"));
    EXPECT_EQ(column[2].vars[watt::ROW_PATHLEN], 2);
}

TEST_F(Entry, DescriptionIsTenCharactersAndAltersTheWorksheet) {
    loop(typed("ABCDEFGHIJKL"));
    EXPECT_STREQ(column[0].desc, "ABCDEFGHIJ");
    EXPECT_EQ(watt::anychange, 1);
    EXPECT_EQ(watt::change, 0);
    EXPECT_EQ(text(1, 24, 62), "Enter an optional comment to describe the data in this column.");
}

TEST_F(Entry, AnAccentedDescriptionIsKeptAsItsCodePage437Bytes) {
    // "Kühler": ü is 0x81 in code page 437, as the files have always held it.
    loop(std::vector<int>{'K', 0x81, 'h', 'l', 'e', 'r', KEY_ENTER});
    EXPECT_STREQ(column[0].desc, "K\x81hler");
    EXPECT_EQ(text(22, 4, 6), "K\x81hler");
    watt::wat_contents back = watt::live_wat();
    std::memset(back.ws.column[0].desc, 0, sizeof back.ws.column[0].desc);
    ASSERT_TRUE(watt::decode_wat(watt::encode_wat(watt::live_wat()), back));
    EXPECT_STREQ(back.ws.column[0].desc, "K\x81hler");
}

TEST_F(Entry, NumberTooLargeIsRefused) {
    column[0].vars[watt::ROW_TIME] = 0.5;
    loop(downs(16) + typed("1e999"));
    EXPECT_EQ(column[0].vars[watt::ROW_TIME], 0.5);
    EXPECT_NE(text(1, 16, 80).find("Number too large"), std::string::npos);
    loop(downs(1) + typed("1e39"));
    EXPECT_EQ(column[0].vars[watt::ROW_AMB], BLANK);
}

TEST_F(Entry, ANumberIsReadWholeOrRefused) {
    // Warmup column: the time in minutes, stored in hours; 1,5 is not 1.
    loop(downs(16) + typed("1,5"));
    EXPECT_FLOAT_EQ(static_cast<float>(column[0].vars[watt::ROW_TIME]), 0.025f);
    for (const char* refused : {"3kg", "3,5,0", "two", "1.5.0", "90 min"}) {
        SCOPED_TRACE(refused);
        loop(downs(16) + typed(refused));
        EXPECT_NE(text(1, 16, 80).find(std::string(" Not a number: ") + refused + " "), std::string::npos);
        loop(downs(16) + typed(refused) + std::vector<int>{KEY_ENTER});
        EXPECT_FLOAT_EQ(static_cast<float>(column[0].vars[watt::ROW_TIME]), 0.025f);  // the old value kept
        close_all_windows();
    }
    // A temperature alike.
    column[0].vars[watt::ROW_AMB] = 70;
    loop(downs(1) + typed("70,5"));
    EXPECT_FLOAT_EQ(static_cast<float>(column[0].vars[watt::ROW_AMB]), 70.5f);
    loop(downs(1) + typed("70F") + std::vector<int>{KEY_ENTER});
    EXPECT_FLOAT_EQ(static_cast<float>(column[0].vars[watt::ROW_AMB]), 70.5f);
}

TEST_F(Entry, UnusedRowWaitsForOneKey) {
    loop(std::vector<int>{KEY_RIGHT} + downs(2) + std::vector<int>{'x'});
    EXPECT_EQ(cursor_line(), 6);
    EXPECT_EQ(text(1, 24, 19), "Skip this variable.");
    loop(std::vector<int>{KEY_RIGHT} + downs(2) + std::vector<int>{'x', KEY_DOWN});
    EXPECT_EQ(cursor_line(), 7);
}

TEST_F(Entry, AWarmupEstimateFromKeys) {
    std::vector<int> keys = downs(1) + typed("70", KEY_DOWN) + typed("70", KEY_DOWN) + typed("270", KEY_DOWN) +
                            downs(9) + typed("10", KEY_DOWN) + typed("0.2", KEY_DOWN) + downs(1) +
                            typed("30", KEY_DOWN) + std::vector<int>{KEY_UP};
    loop(keys);
    EXPECT_NEAR(column[0].vars[watt::ROW_HEAT], 234.47, 0.005);
    EXPECT_EQ(text(22, 21, 10), "     234.5");
    EXPECT_EQ(text(68, 22, 10), "234.5     ");
    EXPECT_EQ(text(37, 23, 10), "234.5     ");
    EXPECT_EQ(watt::anychange, 1);
}

}  // namespace
