#include <gtest/gtest.h>

#include <cmath>

#include "tool/scan.h"
#include "tool/shown_text.h"

namespace {

TEST(ReadNumber, TakesTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        double value;  // NAN: refused
    } cases[] = {
        {"138.5055", 138.5055}, {"  -.5 ", -0.5},   {"+3.9e-3", 3.9e-3}, {"7.", 7.0},      {"1E2", 100.0},
        // One comma is the decimal separator, as one point is.
        {"123,4", 123.4},       {"3,5", 3.5},       {",5", 0.5},         {"-1,5e-3", -1.5e-3},
        {"3kg", NAN},           {"3 kg", NAN},      {"1.5E-4abc", NAN},  {"7e", NAN},      {"2e+", NAN},
        {"1,234.5", NAN},       {"1.2.3", NAN},     {"1,2,3", NAN},      {"1 000", NAN},   {"0x10", NAN},
        {"two", NAN},           {"", NAN},          {"  ", NAN},         {".", NAN},       {",", NAN},
        {"-", NAN},             {"nan", NAN},       {"inf", NAN},        {"-infinity", NAN}, {"--1", NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<double> v = tool::read_number(c.text);
        if (std::isnan(c.value)) {
            EXPECT_FALSE(v.has_value());
        } else {
            ASSERT_TRUE(v.has_value());
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
    }
}

TEST(ReadNumber, ANumberBeyondTheRangeOfADoubleIsInfinite) {
    EXPECT_EQ(tool::read_number("1e999"), HUGE_VAL);
    EXPECT_EQ(tool::read_number("-1e999"), -HUGE_VAL);
}

TEST(ReadNumber, TheRefusalShowsWhatWasTyped) {
    EXPECT_EQ(tool::not_a_number("3kg"), " Not a number: 3kg");
    EXPECT_EQ(tool::not_a_number("  "), " No number typed");
    EXPECT_EQ(tool::not_a_number("1\x7f\x1b[2J"), " Not a number: 1\\x7f\\x1b[2J");
}

TEST(ShownText, ControlsAndStrangersAreEscapedAndLongTextIsCut) {
    using tool::Encoding;
    struct Case {
        std::string text;
        Encoding from, to;
        std::string shown;
    } cases[] = {
        {"25\xc2\xb0", Encoding::utf8, Encoding::utf8, "25\xc2\xb0"},
        {"25\xc2\xb0", Encoding::utf8, Encoding::cp437, "25\xf8"},
        {"25\xc2\xb0", Encoding::utf8, Encoding::ascii, "25\\xc2\\xb0"},
        {"25\xc2\xb0", Encoding::utf8, Encoding::latin1, "25\xb0"},
        {"25\xb0", Encoding::latin1, Encoding::utf8, "25\xc2\xb0"},
        {"\x1b[31mred\x07", Encoding::utf8, Encoding::utf8, "\\x1b[31mred\\x07"},
        {"a\xc2\x9b" "b", Encoding::utf8, Encoding::utf8, "a\\xc2\\x9bb"},  // C1 CSI
        {"\xff\xc0\xaf\xed\xa0\x80", Encoding::utf8, Encoding::utf8, "\\xff\\xc0\\xaf\\xed\\xa0\\x80"},
        {"\xe2\x82", Encoding::utf8, Encoding::utf8, "\\xe2\\x82"},  // cut short
        {"\xf0\x9f\x98\x80", Encoding::utf8, Encoding::utf8, "\xf0\x9f\x98\x80"},
        {"\xf0\x9f\x98\x80", Encoding::utf8, Encoding::cp437, "\\xf0\\x9f\\x98\\x80"},
        {"x\x7f", Encoding::cp437, Encoding::cp437, "x\\x7f"},
        {"\xf8" "C", Encoding::cp437, Encoding::utf8, "\xc2\xb0" "C"},
        {std::string(100, '7'), Encoding::utf8, Encoding::utf8, std::string(40, '7') + "..."},
        {std::string(40, '7'), Encoding::utf8, Encoding::utf8, std::string(40, '7')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tool::shown_text(c.text, c.from, c.to), c.shown);
    }
    EXPECT_EQ(tool::without_controls("a\x7f" "b\tc\x1b"), "a b c ");
}

}  // namespace
