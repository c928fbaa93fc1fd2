#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "tool/fltpt.h"

using tool::fltpt;
using tool::FltRule;

namespace {

// Formats into a heap block of exactly the len + 3 bytes fltpt asks for, so an
// overrun shows under the address sanitizer.
std::string fmt(double x, int len, FltRule rule, float eqzero = 1e-10f, float overflow = 1e10f) {
    auto buf = std::make_unique<char[]>(static_cast<size_t>(len) + 3);
    buf[0] = 'X';
    fltpt(x, buf.get(), len, eqzero, overflow, rule);
    return buf.get();
}

struct Case {
    double x;
    int len;
    const char* rtd;
    const char* watt;
};

const Case cases[] = {
    {1234.5678, 8, "1234.568", "1234.6"},
    {5.5, 8, "5.5", "5.5"},
    {100, 8, "100", "100"},
    {0.0000001, 8, "1.000E-7", "1.000E-7"},
    {123456789, 8, "1.2346E8", "1.2346E8"},
    {1e-11, 8, "0", "0"},
    {2e10, 8, "OVERFLOW", "OVERFLOW"},
    {0.0039083, 12, "0.0039083", "0.00391"},
    {-5.775e-7, 12, "-5.775000E-7", "-5.775000E-7"},
    // Rounded to exponent -6 for the choice, shown with its own -7.
    {9.96e-7, 12, "9.9600000E-7", "9.9600000E-7"},
    // Negative values lose a digit to the sign.
    {-1234.5678, 8, "-1234.57", "-1234.6"},
    {-123456789, 8, "-1.235E8", "-1.235E8"},
    // Four decades down is still plain; five is the exponent form.
    {0.00012346, 10, "0.0001235", "0.000123"},
    {0.00001, 8, "1.000E-5", "1.000E-5"},
    // A three-character exponent takes one more mantissa digit away.
    {-4.183e-10, 12, "-4.18300E-10", "-4.18300E-10"},
    // The heater rule keeps one decimal however wide the integer part; the
    // table rule is never given such values.
    {12345678.9, 8, nullptr, "12345678.9"},
    {-1234567.8, 8, nullptr, "-1234567.8"},
    // Exactly at the overflow threshold is still a number.
    {1e10, 10, "1.00000E10", "1.00000E10"},
    {0.0, 8, "0", "0"},
    {-0.0, 8, "0", "0"},
};

}  // namespace

TEST(Fltpt, TableForBothRules) {
    for (const Case& c : cases) {
        if (c.rtd) {
            EXPECT_EQ(fmt(c.x, c.len, FltRule::fill_width), c.rtd) << c.x << " width " << c.len;
        }
        EXPECT_EQ(fmt(c.x, c.len, FltRule::one_decimal), c.watt) << c.x << " width " << c.len;
    }
}

TEST(Fltpt, WidthBelowEightIsEmpty) {
    for (int len : {7, 1, 0, -3})
        for (FltRule rule : {FltRule::fill_width, FltRule::one_decimal}) {
            char buf[16] = "unchanged";
            fltpt(5.5, buf, len, 1e-10f, 1e10f, rule);
            EXPECT_STREQ(buf, "") << "width " << len;
        }
}

TEST(Fltpt, ThresholdsCompareTheMagnitudeAsAFloat) {
    // 1e10 + 100 rounds to the float 1e10, which is not above the threshold.
    EXPECT_EQ(fmt(1e10 + 100, 10, FltRule::fill_width), "1.00000E10");
    EXPECT_EQ(fmt(-2e10, 8, FltRule::one_decimal), "OVERFLOW");
    EXPECT_EQ(fmt(-1e-11, 8, FltRule::one_decimal), "0");
    // The callers' own thresholds: the ice-point resistance and coefficients.
    EXPECT_EQ(fmt(0.005, 8, FltRule::fill_width, 0.01f), "0");
    EXPECT_EQ(fmt(100.0, 8, FltRule::fill_width, 0.01f), "100");
    EXPECT_EQ(fmt(-5.775e-16, 12, FltRule::fill_width, 1e-15f), "0");
    EXPECT_EQ(fmt(-5.775e-15, 12, FltRule::fill_width, 1e-15f), "-5.77500E-15");
}

TEST(Fltpt, NonFiniteValuesOverflow) {
    EXPECT_EQ(fmt(std::numeric_limits<double>::infinity(), 8, FltRule::one_decimal), "OVERFLOW");
    EXPECT_EQ(fmt(-std::numeric_limits<double>::infinity(), 8, FltRule::fill_width), "OVERFLOW");
    EXPECT_EQ(fmt(std::numeric_limits<double>::quiet_NaN(), 10, FltRule::one_decimal), "OVERFLOW");
}

TEST(Fltpt, PlainOverloadFollowsTheProgramRule) {
    FltRule saved = tool::fltpt_rule;
    char buf[16];
    tool::fltpt_rule = FltRule::fill_width;
    fltpt(1234.5678, buf, 8, 1e-10f, 1e10f);
    EXPECT_STREQ(buf, "1234.568");
    tool::fltpt_rule = FltRule::one_decimal;
    fltpt(1234.5678, buf, 8, 1e-10f, 1e10f);
    EXPECT_STREQ(buf, "1234.6");
    tool::fltpt_rule = saved;
}

// The table rule never runs past its width nor shows a cut exponent: a
// value with too many digits for the plain form takes the exponent form,
// and a value just below 1 loses the decimals "0." needs.
TEST(Fltpt, TableRuleAlwaysFitsItsWidth) {
    EXPECT_EQ(fmt(12345678, 8, FltRule::fill_width), "1.2346E7");
    EXPECT_EQ(fmt(-1234567, 8, FltRule::fill_width), "-1.235E6");
    EXPECT_EQ(fmt(9999999.7, 8, FltRule::fill_width), "1.0000E7");
    EXPECT_EQ(fmt(0.9967438, 8, FltRule::fill_width), "0.996744");
    EXPECT_EQ(fmt(-0.99999, 8, FltRule::fill_width), "-0.99999");
    EXPECT_EQ(fmt(0.995, 12, FltRule::fill_width), "0.995");
    EXPECT_EQ(fmt(1234567.8, 8, FltRule::fill_width), "1234568");
    for (int len : {8, 10, 12})
        for (double mag = 1.37e-9; mag < 1e10; mag *= 1.37)
            for (double x : {mag, -mag, 0.99 * mag + 0.0099}) {
                std::string s = fmt(x, len, FltRule::fill_width);
                ASSERT_LE(s.size(), static_cast<size_t>(len)) << x << " width " << len << ": " << s;
                ASSERT_EQ(s.find('e'), std::string::npos) << x << ": " << s;
                if (s == "0") continue;
                // Read back (mantissa, then a whole exponent), the text is the value.
                size_t e = s.find('E');
                double back = std::stod(s.substr(0, e));
                if (e != std::string::npos) {
                    ASSERT_LT(e + 1, s.size()) << s;
                    size_t used = 0;
                    back *= std::pow(10.0, std::stoi(s.substr(e + 1), &used));
                    ASSERT_EQ(e + 1 + used, s.size()) << s;
                }
                ASSERT_NEAR(back / x, 1.0, 0.6) << x << " width " << len << ": " << s;
            }
}
