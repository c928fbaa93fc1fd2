// The tables' numbers without printf: byte for byte what snprintf gives, over
// every row of every table of the shipped catalogue, in both units and both
// directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "rtd/chooser.h"
#include "rtd/rtdpage.h"
#include "rtd/table_print.h"
#include "rtd/table_rules.h"
#include "rtd_fixture.h"
#include "tool/fixed.h"

namespace {

std::string ours(double v, int digits, int width = 0) {
    char s[400];
    size_t n = tool::format_fixed(s, sizeof s, v, digits, width);
    EXPECT_EQ(n, std::string(s).size());
    return s;
}

std::string printf_of(double v, int digits, int width = 0) {
    char s[400];
    std::snprintf(s, sizeof s, "%*.*f", width, digits, v);
    return s;
}

}  // namespace

TEST(FixedFormat, EdgesAsPrintfHasThem) {
    const double cases[] = {0.0,     -0.0,   0.05,    0.15,   0.25,   -0.04,  2.5,     1e-320, 9999.9995,
                            -199.95, 1e15,   1e300,   -1e300, 123.456, 0.0005, 0.0015, 1.0 / 3,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double v : cases)
        for (int digits : {0, 1, 3, 6, 15})
            for (int width : {0, 7, 8})
                ASSERT_EQ(ours(v, digits, width), printf_of(v, digits, width)) << v << " " << digits << " " << width;
    char small[5];
    EXPECT_EQ(tool::format_fixed(small, sizeof small, 123.456, 1), 0u) << "does not fit";
    EXPECT_STREQ(small, "");
    EXPECT_EQ(tool::format_fixed(small, sizeof small, 1.25, 1, 4), 4u);
    EXPECT_STREQ(small, " 1.2");
    EXPECT_EQ(tool::format_fixed(small, sizeof small, 1.25, 1, 5), 0u) << "the padding does not fit";
}

TEST_F(RtdScreen, EveryRowOfEveryTableAsPrintfWritesIt) {
    load_shipped();
    long rows = 0;
    for (int slot = 0; slot < rtd::ntables; ++slot) {
        for (char unit : {'C', 'F'}) {
            for (int type : {0, 1}) {
                rtd::make_current(slot);
                rtd::curset.unit = unit;
                rtd::curset.type = static_cast<int16_t>(type);
                rtd::curset.incr = 0.1f;
                rtd::set_min_max();
                const rtd::table& tb = rtd::table_list[slot];
                for (float v : rtd::single_column_values()) {
                    double r = 0;
                    if (rtd::pair_value(v, rtd::curset, tb, &r) != rtd::Cell::value) continue;
                    ++rows;
                    const double left = static_cast<double>(v);
                    ASSERT_EQ(ours(left, 1), printf_of(left, 1)) << tb.code << " " << unit << type;
                    ASSERT_EQ(ours(left, 1, 7), printf_of(left, 1, 7)) << tb.code << " " << unit << type;
                    ASSERT_EQ(ours(r, 3), printf_of(r, 3)) << tb.code << " " << v;
                    ASSERT_EQ(ours(r, 3, 8), printf_of(r, 3, 8)) << tb.code << " " << v;
                    if (rows % 29 != 0) continue;
                    for (int digits = 0; digits <= 15; ++digits)  // the other --digits on a sample of the rows
                        ASSERT_EQ(ours(r, digits), printf_of(r, digits)) << tb.code << " " << v << " " << digits;
                }
            }
        }
    }
    EXPECT_GT(rows, 100000) << rows;
}
