#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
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
