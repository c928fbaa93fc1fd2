#include <gtest/gtest.h>

#include <cmath>

#include "tool/scan.h"

namespace {

TEST(ScanNumber, ReadsOnlyThePlainDecimalFormAtTheStart) {
    struct Case {
        const char* text;
        double value;
        bool found;
    } cases[] = {
        {"138.5055", 138.5055, true}, {"  -.5", -0.5, true},   {"+3.9e-3", 3.9e-3, true},
        {"1.5E-4abc", 1.5e-4, true},  {"7e", 7.0, true},       {"2e+", 2.0, true},
        {"0x10", 0.0, true},          {"abc", 0.0, false},     {"", 0.0, false},
        {".", 0.0, false},            {"-", 0.0, false},       {"nan", 0.0, false},
        {"inf", 0.0, false},          {"-infinity", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool found = !c.found;
        EXPECT_DOUBLE_EQ(tool::scan_number(c.text, &found), c.value);
        EXPECT_EQ(found, c.found);
    }
}

TEST(ScanNumber, ANumberBeyondTheRangeOfADoubleIsInfinite) {
    bool found = false;
    EXPECT_EQ(tool::scan_number("1e999", &found), HUGE_VAL);
    EXPECT_TRUE(found);
    EXPECT_EQ(tool::scan_number("-1e999"), -HUGE_VAL);
}

}  // namespace
