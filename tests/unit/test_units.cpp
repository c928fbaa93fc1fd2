#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "watt/units.h"

using namespace watt;

namespace {

struct Units : ::testing::Test {
    void SetUp() override { reset_units(); }
    void TearDown() override { reset_units(); }

    static std::string shown(char code, float value) {
        char buf[16];
        convert_back(code, value, buf);
        return buf;
    }
};

TEST_F(Units, TypedTextIsStoredInTheFixedUnit) {
    struct Case {
        int16_t* unit;
        int16_t value;
        char code;
        const char* text;
        float stored;
    };
    const Case cases[] = {
        {&tempunit, 1, 't', "100", 212.0f},
        {&tempunit, 1, 't', "-40", -40.0f},
        {&tempunit, 0, 't', "-40", -40.0f},
        {&dimunit, 1, 'd', "24", 2.0f},
        {&dimunit, 1, 'c', "24", 24.0f},
        {&dimunit, 0, 'c', "2", 24.0f},
        {&dimunit, 2, 'c', "2.54", 1.0f},
        {&dimunit, 1, 'a', "288", 2.0f},
        {&dimunit, 2, 'a', "929.0304", 1.0f},
        {&dimunit, 1, 'l', "1728", 1.0f},
        {&dimunit, 2, 'l', "28317", 1.0f},
        {&massunit, 1, 'm', "1", 2.205f},
        {&timeunit, 1, 'i', "90", 1.5f},
        {&timeunit, 0, 'i', "1800", 0.5f},
        {&velunit, 2, 'v', "1", 1.466675f},
        {&velunit, 1, 'v', "1", 3.2808333f},
        {&velunit, 0, 'x', "-0.5", -0.5f},
    };
    for (const Case& c : cases) {
        reset_units();
        *c.unit = c.value;
        EXPECT_FLOAT_EQ(convert(c.code, c.text), c.stored) << c.code << " " << c.text;
    }
}

TEST_F(Units, NegativeQuantitiesBecomePositiveButTemperaturesKeepTheirSign) {
    for (char code : {'a', 'c', 'd', 'l', 'm', 'i', 'v'}) EXPECT_GT(convert(code, "-3"), 0.0f) << code;
    EXPECT_FLOAT_EQ(convert('d', "-36"), 3.0f);  // inches
    EXPECT_FLOAT_EQ(convert('t', "-3"), -3.0f);
}

TEST_F(Units, TextsThatAreNotANumberWholeGiveZero) {
    for (const char* text : {"", ".", "-", "abc", "x1", "0x1A", "nan5", "inf9", "12.5abc", "2e", "3kg", "1,2,3"}) {
        float v = convert('x', text);
        EXPECT_EQ(v, 0.0f) << '"' << text << '"';
    }
    EXPECT_TRUE(std::signbit(convert('t', "")));  // a negative zero
    EXPECT_FLOAT_EQ(convert('x', "  12.5 "), 12.5f);
    EXPECT_FLOAT_EQ(convert('x', "12,5"), 12.5f);
    EXPECT_FLOAT_EQ(convert('x', "1.5e2"), 150.0f);
}

TEST_F(Units, TypedValuesCarryFloatPrecision) {
    double stored = convert('x', "0.1");
    EXPECT_EQ(stored, static_cast<double>(0.1f));
}

TEST_F(Units, DisplayFollowsTheSelectedUnit) {
    EXPECT_EQ(shown('t', 212), "212");
    tempunit = 1;
    EXPECT_EQ(shown('t', 212), "100");
    EXPECT_EQ(shown('t', -40), "-40");
    EXPECT_EQ(shown('d', 2), "24");  // inches by default
    dimunit = 2;
    EXPECT_EQ(shown('d', 1), "30.5");
    EXPECT_EQ(shown('c', 1), "2.5");
    timeunit = 1;
    EXPECT_EQ(shown('i', 1.5f), "90");
    timeunit = 0;
    EXPECT_EQ(shown('i', 0.5f), "1800");
    EXPECT_EQ(shown('i', -0.5f), "1800");  // time is shown as a magnitude
    massunit = 1;
    EXPECT_EQ(shown('m', 2.205f), "1");
    EXPECT_EQ(shown('x', 2e11f), "OVERFLOW");
    EXPECT_EQ(shown('x', 1e-11f), "0");
}

TEST_F(Units, SwitchingUnitsBackAndForthKeepsTheShownValue) {
    float stored = convert('d', "7.5");  // inches
    dimunit = 2;
    std::string cm = shown('d', stored);
    dimunit = 1;
    EXPECT_EQ(shown('d', stored), "7.5");
    EXPECT_EQ(cm, "19.1");
}

TEST_F(Units, NameTables) {
    fill_unit_names();
    EXPECT_STREQ(tempname[0], "\xF8" "F");
    EXPECT_STREQ(tempname[1], "\xF8" "C");
    EXPECT_STREQ(dimname[2], "cm");
    EXPECT_STREQ(massname[1], "kilograms");
    EXPECT_STREQ(timename[0], "seconds");
    EXPECT_STREQ(velname[1], "meters/second");
    EXPECT_STREQ(velname[2], "miles/hour");
}

}  // namespace
