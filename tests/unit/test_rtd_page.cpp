#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/custom.h"
#include "rtd/program.h"
#include "rtd/rtdpage.h"

using namespace rtd;

namespace {

struct Page : ::testing::Test {
    void SetUp() override {
        reset_program();
        ASSERT_GT(read_tables(platform::find_data_file("OHMTABLE.DAT").c_str()), 0);
    }
    void TearDown() override { reset_program(); }

    // Makes the catalogue table with this code current, with its own range.
    static void choose(const char* code) {
        for (int i = 0; i < ntables; ++i)
            if (std::strcmp(table_list[i].code, code) == 0) {
                t = static_cast<int16_t>(i);
                std::strcpy(element, code);
                curset.r = {table_list[i].min, table_list[i].max};
                table_type = table_type_of(code, table_type);
                assign_equation(table_type, table_list[i].tcr, &curset.coeff, &curset.rtd_temperature,
                                &curset.rtd_resistance);
                set_min_max();
                return;
            }
        FAIL() << "no table " << code;
    }

    // One page body written to memory, split into lines.
    std::vector<std::string> page(float& first, float& last, int known, int charcols = 80, int blocks = 2) {
        tool::TextOutput out;
        print_page(out, curset, table_list[t], &first, &last, known, charcols, blocks);
        std::vector<std::string> lines;
        std::istringstream in(out.text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    static std::string cell(const std::vector<std::string>& lines, int line, int col) {
        return lines[static_cast<size_t>(line)].substr(static_cast<size_t>(col) * 20, 16);
    }
};

TEST_F(Page, ScreenPageOfAPlatinumTableInCelsius) {
    choose("P1");
    float first = curset.min, last = 0;
    auto lines = page(first, last, 0);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0].size(), 76u);  // four columns, the last ending at character 76
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(cell(lines, 0, 0), " -200.0   18.520");
    EXPECT_EQ(cell(lines, 11, 0), " -190.0   22.825");  // the column runs on into the second block
    EXPECT_EQ(cell(lines, 0, 1), " -180.0   27.096");
    EXPECT_EQ(last, -121.0f);

    // Next page, and back again.
    first = last + curset.incr;
    lines = page(first, last, 0);
    EXPECT_EQ(cell(lines, 0, 0), " -120.0   52.110");
    EXPECT_EQ(last, -41.0f);
    last = first - curset.incr;
    lines = page(first, last, 1);
    EXPECT_EQ(first, -200.0f);
    EXPECT_EQ(cell(lines, 0, 0), " -200.0   18.520");
}

TEST_F(Page, FahrenheitRangeAlignsToTenSteps) {
    choose("P1");
    curset.unit = 'F';
    set_min_max();
    ASSERT_EQ(curset.min, -328);
    float first = curset.min, last = 0;
    auto lines = page(first, last, 0);
    EXPECT_EQ(cell(lines, 0, 0), std::string(16, ' '));  // -330
    EXPECT_EQ(cell(lines, 1, 0), std::string(16, ' '));  // -329
    EXPECT_EQ(cell(lines, 2, 0).substr(0, 7), " -328.0");
    EXPECT_EQ(last, -251.0f);
}

TEST_F(Page, TenthDegreeSteps) {
    choose("P1");
    curset.incr = 0.1f;
    float first = 0, last = 0;
    auto lines = page(first, last, 0);
    EXPECT_EQ(cell(lines, 0, 0), "    0.0  100.000");
    EXPECT_EQ(cell(lines, 1, 0), "    0.1  100.039");
    EXPECT_EQ(cell(lines, 0, 1).substr(0, 7), "    2.0");
    EXPECT_NEAR(last, 7.9f, 1e-4);
    EXPECT_EQ(cell(lines, 9, 3).substr(0, 7), "    6.9");
    EXPECT_EQ(lines[20].substr(60, 7), "    7.9");  // within 0.001 of last still shows
}

TEST_F(Page, ColumnsFollowTheLineWidth) {
    choose("P1");
    for (auto [chars, cols] : {std::pair{132, 6}, {80, 4}, {78, 4}, {77, 3}}) {
        float first = 0, last = 0;
        auto lines = page(first, last, 0, chars, 5);
        EXPECT_EQ(lines[0].size(), static_cast<size_t>(cols * 20 - 4)) << chars;
        EXPECT_EQ(lines.size(), 55u);
        EXPECT_EQ(last, static_cast<float>(cols * 50 - 1)) << chars;
    }
}

TEST_F(Page, ReversedTableBlanksWhatTheEquationRejects) {
    choose("P1");
    curset.type = 1;  // resistance on the left
    curset.r = {-328, 1562};
    set_min_max();
    EXPECT_EQ(curset.min, 18);  // the resistance bounds of the range
    float first = 10, last = 0;
    curset.min = 0;
    auto lines = page(first, last, 0);
    EXPECT_EQ(cell(lines, 0, 0), std::string(16, ' '));  // 10 Ω: below the curve
    EXPECT_EQ(cell(lines, 9, 0).substr(0, 7), "   19.0");
}

TEST_F(Page, ResistanceAboveTheLimitEndsTheTable) {
    choose("PK");
    table_list[t].r0 = 3000;  // 3000 Ω at 0 °C passes 9999 Ω near 650 °C
    float first = 600, last = 0;
    auto lines = page(first, last, 0);
    int lowered = curset.max;
    EXPECT_GT(lowered, 600);
    EXPECT_LT(lowered, 700);
    // Nothing above the lowered top is shown, in any column.
    for (const std::string& l : lines)
        for (size_t c = 0; c + 16 <= l.size(); c += 20) {
            std::string v = l.substr(c, 7);
            if (v != std::string(7, ' ')) {
                EXPECT_LE(std::atof(v.c_str()), lowered) << l;
            }
        }
}

}  // namespace

// A curve that solves far outside any table (a table file's custom
// coefficients near zero) leaves those cells blank: no cell grows past its
// 16 characters and shifts the columns.
TEST_F(Page, ValuesTooWideForTheirCellAreBlank) {
    choose("P1");
    use_custom_cvd(1e-300, 1e-300, 0);
    table_list[t].r0 = 100.4f;  // the page then holds 100 and 101 ohms
    curset.type = 1;  // resistance left, the temperature solved for
    curset.unit = 'F';
    curset.r = {696, 1562};
    set_min_max();
    float first = 100.4f, last = 0;
    int shown = 0;
    for (const std::string& l : page(first, last, 0)) {
        if (l.empty()) continue;
        EXPECT_EQ(l.size(), 76u) << l.substr(0, 120);
        shown += l.find_first_not_of(' ') != std::string::npos;
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(curset.max, 101);
}

// The first cell is moved down to a whole ten steps, for any first value a
// curve can give: a resistance table of a wild custom curve can start past
// every integer, and the page then stays blank rather than overflowing.
TEST(PageBase, WholeTenStepsForAnyFirstValue) {
    struct Case {
        float first, incr, base;
    } cases[] = {{0, 1, 0}, {17, 1, 10}, {-17, 1, -20}, {-20, 1, -20}, {-328, 10, -400}, {3.7f, 0.1f, 3.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(rtd::page_base(c.first, c.incr), c.base) << c.first;
    for (float huge : {1.35647e20f, -1.35647e20f, 3e38f})
        EXPECT_NEAR(rtd::page_base(huge, 1), huge, std::fabs(huge) * 1e-6) << huge;
}
