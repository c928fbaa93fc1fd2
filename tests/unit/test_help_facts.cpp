// What the instructions state about the programs' numbers is what the
// programs compute and accept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "rtd/custom.h"
#include "rtd/rthelp.h"
#include "watt/calc.h"
#include "watt/column.h"
#include "watt/help.h"
#include "watt/materials.h"
#include "watt/program.h"

using namespace watt;

namespace {

// The watt page whose text matches.
std::string watt_page(const char* start) {
    for (const char* p : watt::help_pages)
        if (std::strncmp(p, start, std::strlen(start)) == 0) return p;
    ADD_FAILURE() << "no page starts with " << start;
    return "";
}

std::string rtd_page(const char* start) {
    for (const char* p : rtd::help_pages)
        if (std::strncmp(p, start, std::strlen(start)) == 0) return p;
    ADD_FAILURE() << "no page starts with " << start;
    return "";
}

// The numbers the pattern's groups catch in the page; a blank in the
// pattern stands for any line break or blanks.
std::vector<double> numbers(const std::string& page, const char* pattern) {
    std::smatch m;
    std::vector<double> v;
    std::string spaced;
    for (const char* p = pattern; *p; ++p) spaced += *p == ' ' ? std::string(R"(\s+)") : std::string(1, *p);
    if (!std::regex_search(page, m, std::regex(spaced))) {
        ADD_FAILURE() << "the page does not say " << pattern;
        return v;
    }
    for (size_t i = 1; i < m.size(); ++i) v.push_back(std::stod(m[i]));
    return v;
}

struct HelpFacts : ::testing::Test {
    void SetUp() override {
        reset_program();
        initvar();
    }
    void TearDown() override { reset_program(); }

    // The heat of a column of the type with these rows (areas in sq ft,
    // lengths in ft, temperatures in °F).
    static double heat(int16_t type, std::initializer_list<std::pair<int, double>> rows, int16_t config = 0) {
        col& c = column[1];
        c.type = type;
        c.autocalc = 1;
        c.config = config;
        for (int r = 1; r < NROWS; ++r) c.vars[r] = type_uses_row(type, r) ? BLANK : NOT_USED;
        for (auto [r, v] : rows) c.vars[r] = v;
        if (ncol < 2) ncol = 2;
        calc_column(1);
        return c.vars[ROW_HEAT];
    }
};

TEST_F(HelpFacts, TheRadiationPageComparesLossesAsTheProgramComputesThem) {
    const std::string page = watt_page("Radiation is");
    // "at T °F in still air at A °F, one sq ft of it (E, a plate H ft
    // high) loses R W by radiation and C W by convection"
    const std::vector<double> v = numbers(
        page,
        R"(at ([0-9]+) .F in still air at ([0-9]+) .F, one sq ft of it \(([0-9.]+), a plate ([0-9]+) ft high\) loses ([0-9]+) W by radiation and ([0-9]+) W by convection)");
    ASSERT_EQ(v.size(), 6u);
    const double tf = v[0], ta = v[1], e = v[2], h = v[3];
    const double rad = heat(TYPE_RADIATION, {{ROW_AMB, ta}, {ROW_TF, tf}, {ROW_SAREA, 1}, {ROW_EMISSIVITY, e}});
    const double conv = heat(TYPE_CONVECTION,
                             {{ROW_AMB, ta}, {ROW_TF, tf}, {ROW_SAREA, 1}, {ROW_CONFIG, fcl[3]}, {ROW_CHARLEN, h}}, 3);
    EXPECT_EQ(std::lround(rad), std::lround(v[4]));
    EXPECT_EQ(std::lround(conv), std::lround(v[5]));
    EXPECT_GT(rad, conv);  // what the page concludes from them
}

TEST_F(HelpFacts, TheRadiationPageEmissivitiesAreThoseOfTheList) {
    get_tables();
    const std::string page = watt_page("Radiation is");
    const std::vector<double> polished = numbers(page, R"(polished metals ([0-9.]+) to ([0-9.]+))");
    const std::vector<double> oxidised = numbers(page, R"(oxidised metals ([0-9.]+) to ([0-9.]+))");
    const std::vector<double> others = numbers(page, R"(non-metals ([0-9.]+) to ([0-9.]+))");
    ASSERT_EQ(polished.size() + oxidised.size() + others.size(), 6u);
    auto within = [](double x, const std::vector<double>& r) { return x >= r[0] - 1e-6 && x <= r[1] + 1e-6; };
    bool metals = true;
    int counted = 0;
    for (int i = 0; i < nemiss; ++i) {
        const std::string name = emiss[i].s;
        if (is_heading(emiss[i])) {
            metals = name.find("Metals") != std::string::npos;
            continue;
        }
        const double x = emiss[i].x;
        if (name.find("polished") != std::string::npos) {
            EXPECT_TRUE(within(x, polished)) << name << " " << x;
            ++counted;
        } else if (name.find("oxidized") != std::string::npos) {
            EXPECT_TRUE(within(x, oxidised)) << name << " " << x;
            ++counted;
        } else if (!metals) {
            EXPECT_TRUE(within(x, others)) << name << " " << x;
            ++counted;
        }
    }
    EXPECT_GT(counted, 20);
}

TEST_F(HelpFacts, TheConductionFormulaGivesItsUnits) {
    const std::string page = watt_page("Conduction is");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page, m, std::regex(R"(area in sq (ft|in) x)")));
    const double area = m[1] == "ft" ? 1 : 144;  // one square foot in the page's unit
    // k 112, 1 sq ft, 100 °F across, 2 in: the formula as the page writes it
    const double expected = 112 * area * 100 / (2 * BTUH_PER_WATT);
    EXPECT_NEAR(heat(TYPE_CONDUCTION, {{ROW_AMB, 70}, {ROW_TF, 170}, {ROW_PATHLEN, 2}, {ROW_CONDUCTIVITY, 112}, {ROW_CAREA, 1}}),
                expected, 1e-3);
}

// What ships together, all named on the Notice page; no page speaks of the
// maker's name as a stand-in; no page writes the CP437 sharp s, which shows
// as ß or B wherever a beta was meant.
TEST(HelpFactsBothPrograms, PagesNameWhatShipsAndSpeakAsThePrograms) {
    const std::string notice = watt_page("Heater Sizer, version");
    int samples = 0;
    for (const auto& f : std::filesystem::directory_iterator(KAVEX_SOURCE_SAMPLES)) {
        const std::string name = f.path().filename().string();
        if (!name.ends_with(".WAT")) continue;
        ++samples;
        EXPECT_NE(notice.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(samples, 8);
    std::vector<const char*> all(std::begin(watt::help_pages), std::end(watt::help_pages));
    all.insert(all.end(), std::begin(rtd::help_pages), std::end(rtd::help_pages));
    for (const char* page : all) {
        const std::string p = page;
        EXPECT_EQ(p.find("placeholder"), std::string::npos) << p.substr(0, 40);
        EXPECT_EQ(p.find('\xE1'), std::string::npos) << p.substr(0, 40);
    }
}

TEST(RtdHelpFacts, TheCvdPageGivesTheRangesTheEntryAccepts) {
    const std::string page = rtd_page("The Callendar-Van Dusen");
    const std::vector<double> v = numbers(
        page, R"(accepts A from ([-0-9.Ee]+) to ([-0-9.Ee]+), B from ([-0-9.Ee]+) to ([-0-9.Ee]+) and C from ([-0-9.Ee]+) to ([-0-9.Ee]+)\.)");
    ASSERT_EQ(v.size(), 6u);
    const double a = 3.9083e-3, b = -5.775e-7, c = -4.183e-12;
    for (int k = 0; k < 3; ++k) {
        const double lo = v[2 * k], hi = v[2 * k + 1];
        auto with = [&](double x) {
            double abc[3] = {a, b, c};
            abc[k] = x;
            return rtd::cvd_in_range(abc[0], abc[1], abc[2]);
        };
        SCOPED_TRACE(std::string(1, static_cast<char>('A' + k)));
        EXPECT_TRUE(with(lo));
        EXPECT_TRUE(with(hi));
        EXPECT_FALSE(with(lo - std::fabs(lo) * 1e-3 - 1e-15));
        EXPECT_FALSE(with(hi + std::fabs(hi) * 1e-3 + 1e-15));
    }
}

TEST(RtdHelpFacts, TheItsPageSaysWhereFunction8Belongs) {
    const std::string page = rtd_page("The ITS-90 tables");
    EXPECT_NE(page.find("from 0.01 to 419.527 "), std::string::npos);
    const std::vector<double> v = numbers(page, R"(carries it on to ([0-9]+) )");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], 500);  // the custom table's top, 932 °F
}

}  // namespace
