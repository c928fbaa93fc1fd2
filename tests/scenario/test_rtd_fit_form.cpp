#include <cmath>
#include <map>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

#include "batch_run.h"
#include "platform/cp437.h"
#include "rtd/batch.h"
#include "rtd/calc.h"
#include "rtd/chooser.h"
#include "rtd/custom.h"
#include "rtd/fit.h"
#include "rtd/fit_form.h"
#include "rtd/quickcalc.h"
#include "rtd/router.h"
#include "rtd/table_rules.h"
#include "rtd_fixture.h"
#include "tool/color.h"

using namespace tool;

namespace {

struct FitForm : RtdScreen {
    void SetUp() override {
        RtdScreen::SetUp();
        load_shipped();
        choose("P1");  // 100 Ω, 0.00385
    }
    static std::vector<int> cat(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static int menu(const std::vector<int>& script) { return run(script, rtd::custom_table); }
    // The form for a CVD fit, and these keys.
    static int form(const std::vector<int>& script) {
        return run(cat({'c'}, script), [] { rtd::fit_from_points(); });
    }
    // Keys typing these pairs from the first line of the form.
    static std::vector<int> points(std::initializer_list<std::pair<const char*, const char*>> pts) {
        std::vector<int> out;
        for (const auto& p : pts)
            for (int k : keys({p.first, KEY_ENTER, p.second, KEY_ENTER})) out.push_back(k);
        return out;
    }
    // The whole screen, for a failure's message.
    static std::string screen() {
        std::string s;
        for (int row = 1; row <= 25; ++row) s += platform::Headless::row_text(row) + "\n";
        return s;
    }
    // The text inside the error window, its lines joined by blanks.
    static std::string error_text() {
        int top = 1;
        while (top <= 25 && platform::Headless::row_text(top).find(" Error ") == std::string::npos) ++top;
        if (top > 25) return "";
        const std::string frame = platform::Headless::row_text(top);
        const size_t x1 = frame.rfind('\xDA', frame.find(" Error ")), x2 = frame.find('\xBF', x1);
        std::string all;
        for (int row = top + 1; row <= 25; ++row) {
            std::string inner = platform::Headless::row_text(row).substr(x1 + 1, x2 - x1 - 1);
            if (inner.find('\xC4') != std::string::npos) break;  // the bottom frame
            inner.erase(inner.find_last_not_of(' ') + 1);
            all += (all.empty() ? "" : " ") + inner;
        }
        return all;
    }
    // Line i of the form: its temperature and resistance fields.
    static std::string temp_field(int i) { return trimmed(29, 5 + i, 10); }
    static std::string res_field(int i) { return trimmed(44, 5 + i, 10); }
};

// The bytes of a record, padding included, to show it unchanged.
template <class T>
std::vector<unsigned char> bytes_of(const T& v) {
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// The standard curve's values to three decimals, as a printed table has them.
const std::initializer_list<std::pair<const char*, const char*>> PRINTED = {
    {"0", "100.000"}, {"100", "138.506"}, {"200", "175.856"}, {"-100", "60.256"}};

TEST_F(FitForm, TheMenuHasTheNewItemBesideTheOldOnes) {
    EXPECT_EQ(menu({}), -1);
    EXPECT_EQ(trimmed(41, 3, 29), "Print Screen");
    EXPECT_EQ(trimmed(41, 5, 29), "Custom platinum coefficients");
    EXPECT_EQ(trimmed(41, 6, 29), "Fit from calibration points");
    EXPECT_EQ(attr(41, 6), BOXHI);  // the hot letter F
    EXPECT_EQ(text(40, 7, 31), "└─────────────────────────────┘"_cp);
    close_all_windows();

    EXPECT_EQ(menu({'f', 'c'}), -1);
    EXPECT_TRUE(shows(3, " Calibration points "));
    EXPECT_TRUE(shows(19, " Callendar-Van Dusen "));
    EXPECT_EQ(trimmed(23, 4, 36), "      Temp. (°C)     Resistance (Ω)"_cp);
    EXPECT_EQ(trimmed(23, 5, 4), "  1.");
    EXPECT_EQ(trimmed(23, 16, 4), " 12.");
    EXPECT_EQ(attr(29, 5), BOXREV);  // the first temperature is edited
    EXPECT_EQ(trimmed(1, 25, 50), "Return on a blank line or F10 fits.  ESC cancels.");
    close_all_windows();

    // Fahrenheit in force: the temperatures are typed in °F.
    rtd::curset.unit = 'F';
    EXPECT_EQ(menu({'f', 'c'}), -1);
    EXPECT_EQ(trimmed(23, 4, 36), "      Temp. (°F)     Resistance (Ω)"_cp);
}

TEST_F(FitForm, KeysMoveThroughTheFieldsLikeTheOtherForms) {
    struct Case {
        std::vector<int> keys;
        int row, col;  // the field being edited afterwards
    } cases[] = {
        {keys({"0"}), 0, 0},
        {keys({"0", KEY_ENTER}), 0, 1},
        {keys({"0", KEY_ENTER, "100", KEY_ENTER}), 1, 0},
        {keys({"0", KEY_RIGHT}), 0, 1},
        {keys({"0", KEY_RIGHT, KEY_LEFT}), 0, 0},
        {keys({KEY_DOWN, KEY_DOWN, KEY_RIGHT}), 2, 1},
        {keys({KEY_UP}), 0, 0},                    // nothing above the first line
        {keys({KEY_TAB, KEY_F1, KEY_HOME}), 0, 0},  // not moves: the field is edited again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        rtd::reset_fit_form();
        EXPECT_EQ(form(c.keys), -1);
        const int x = c.col == 0 ? 29 : 44;
        EXPECT_EQ(attr(x, 5 + c.row), BOXREV);
        close_all_windows();
    }
    std::vector<int> down(13, KEY_DOWN);
    form(down);
    EXPECT_EQ(attr(29, 16), BOXREV);  // the last line stops the cursor
    close_all_windows();

    // A line typed stays as typed; Backspace edits, Esc in a field keeps
    // the value it had.
    rtd::reset_fit_form();
    form(keys({"12.5", KEY_ENTER, "104.9", KEY_LEFT, KEY_BACKSPACE, "3", KEY_ENTER, "9", KEY_ESC}));
    EXPECT_EQ(nwind, 0);
    form({});
    EXPECT_EQ(temp_field(0), "12.3");
    EXPECT_EQ(res_field(0), "104.9");
}

TEST_F(FitForm, TheResultShowsCoefficientsAndResidualsInTheUnitInForce) {
    // Four points of the standard curve itself: an exact fit.
    EXPECT_EQ(form(cat(points(PRINTED), {KEY_ENTER})), -1);
    EXPECT_TRUE(shows(2, " Callendar-Van Dusen fit "));
    EXPECT_TRUE(shows(14, " Return binds the table.  ESC goes back "));
    EXPECT_EQ(trimmed(4, 3, 74), "R0 = 100.0000 Ω       A = 0.0039084       α = 0.0038506"_cp);
    EXPECT_EQ(trimmed(4, 4, 74), "                      B = -5.78e-07       δ = 1.5010648"_cp);
    EXPECT_EQ(trimmed(4, 5, 74), "                      C = -4.1e-12        ß = 0.10647691"_cp);
    EXPECT_EQ(trimmed(4, 7, 74), " No.  Temp. (°C)  Resistance (Ω)   Residual (Ω)  Residual (°C)"_cp);
    EXPECT_EQ(trimmed(4, 8, 74), "  1.       0.000        100.0000        0.00000         0.0000");
    EXPECT_EQ(trimmed(4, 11, 74), "  4.    -100.000         60.2560        0.00000         0.0000");
    EXPECT_EQ(trimmed(4, 12, 10), "");
    EXPECT_EQ(trimmed(4, 13, 74), "Largest residual 0.0000 °C     standard deviation 0.0000 °C"_cp);
    EXPECT_EQ(text(3, 14, 3), "└──"_cp);  // the window as high as its lines
    close_all_windows();

    // Five points with an error on one: its residual in °F as well as in ohms.
    rtd::reset_fit_form();
    rtd::curset.unit = 'F';
    std::vector<int> script = points({{"32", "100.000"},
                                      {"212", "138.506"},
                                      {"392", "175.856"},
                                      {"572", "212.060"},  // 212.052 on the curve
                                      {"-148", "60.256"}});
    script.push_back(KEY_F10);
    EXPECT_EQ(form(script), -1);
    rtd::cvd_fit f{};
    ASSERT_EQ(rtd::fit_cvd({{0, 100.0}, {100, 138.506}, {200, 175.856}, {300, 212.060}, {-100, 60.256}}, f), "");
    char ohm[16], deg[16], max[16];
    std::snprintf(ohm, sizeof ohm, " %.5f ", f.points[3].ohm);
    std::snprintf(deg, sizeof deg, " %.4f", f.points[3].c * 1.8);
    std::snprintf(max, sizeof max, "%.4f", f.max_residual_c * 1.8);
    EXPECT_EQ(trimmed(4, 11, 32), "  4.     572.000        212.0600");
    EXPECT_TRUE(shows(11, ohm));
    EXPECT_TRUE(shows(11, deg));
    EXPECT_TRUE(shows(7, "Residual (°F)"_cp));
    const std::string want = "Largest residual " + std::string(max) + " °F"_cp;
    EXPECT_TRUE(shows(14, want)) << screen();
    EXPECT_GT(f.points[3].c, 0.001);  // the error is seen
}

TEST_F(FitForm, TwelvePointsFillTheFormAndTheResultWindow) {
    // Return on the last field fits; the window of twelve residuals ends
    // above the status line.
    std::vector<int> script = {'f', 'c'};
    for (int i = 0; i < rtd::FIT_ROWS; ++i) {
        const double tc = -180.0 + 80.0 * i;
        char ts[16], rs[16];
        std::snprintf(ts, sizeof ts, "%g", tc);
        std::snprintf(rs, sizeof rs, "%.4f", rtd::pt_resistance(tc, 0.0, &rtd::tcr385, 100.0));
        script = cat(script, keys({ts, KEY_ENTER, rs, KEY_ENTER}));
    }
    EXPECT_EQ(menu(script), -1);
    EXPECT_TRUE(shows(2, " Callendar-Van Dusen fit ")) << screen();
    EXPECT_EQ(trimmed(4, 19, 16), " 12.     700.000");
    EXPECT_TRUE(shows(21, "Largest residual"));
    EXPECT_EQ(text(3, 22, 2), "└─"_cp);
    EXPECT_TRUE(shows(24, "R/T Table:  P1"));
}

TEST_F(FitForm, RefusalsShowTheirReasonAndKeepThePoints) {
    struct Case {
        std::vector<int> keys;
        const char* shown;  // a part of the error window's text
        int row, col;       // the field the cursor comes back to
    } cases[] = {
        {cat(points({{"0", "100"}, {"100", "138.5"}}), {KEY_F10}),
         "The points cannot be fitted: too few points: the fit needs at least 3.", 2, 0},
        {cat(points({{"0", "100"}, {"100", "138.5"}, {"100", "138.6"}}), {KEY_F10}),
         "two points at the same temperature: 100 °C."_cp, 3, 0},
        {cat(points({{"0", "100"}, {"100", "138.5"}, {"900", "370"}}), {KEY_F10}),
         "a point lies outside the fitting range -200 to 850 °C: 900 °C."_cp, 3, 0},
        {cat(points({{"0", "100"}, {"100", "0"}, {"200", "175.9"}}), {KEY_F10}),
         "a resistance must be above 0 ohms: the point at 100 °C."_cp, 3, 0},
        {cat(points({{"0", "100"}, {"100", "138.5"}}), keys({"200", KEY_F10})),
         " Point 3 needs a temperature and a resistance", 2, 1},
        {cat(points({{"0", "100"}, {"100", "1OO"}}), {KEY_F10}), " Not a number: 1OO", 1, 1},
        {cat(points({{"0", "100"}, {"-1OO", "138.5"}}), {KEY_F10}), " Not a number: -1OO", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        rtd::reset_fit_form();
        const std::vector<unsigned char> before = bytes_of(rtd::in_force);
        EXPECT_EQ(menu(cat({'f', 'c'}, c.keys)), -1);
        EXPECT_NE(error_text().find(c.shown), std::string::npos) << screen();
        close_all_windows();
        // Return closes the window; the form is back with its points and
        // nothing else has changed.
        std::vector<int> script = cat({'f', 'c'}, c.keys);
        script.push_back(KEY_ENTER);
        EXPECT_EQ(menu(script), -1);
        EXPECT_EQ(nwind, 2);
        EXPECT_EQ(attr(c.col == 0 ? 29 : 44, 5 + c.row), BOXREV);
        EXPECT_EQ(temp_field(0), "0");
        EXPECT_EQ(res_field(0), "100");
        EXPECT_EQ(bytes_of(rtd::in_force), before);
        close_all_windows();
    }
}

TEST_F(FitForm, EscLeavesTheTableRecordAsItWas) {
    const std::vector<unsigned char> before = bytes_of(rtd::in_force);
    const std::vector<unsigned char> custom_before = bytes_of(rtd::table_list[rtd::cust]);
    // Esc in the result window goes back to the form; Esc there leaves it,
    // and Esc in the menu leaves that.
    std::vector<int> script = cat({'f', 'c'}, points(PRINTED));
    script.push_back(KEY_F10);
    script.push_back(KEY_ESC);
    EXPECT_EQ(menu(script), -1);
    EXPECT_EQ(nwind, 2);
    EXPECT_EQ(attr(29, 9), BOXREV);
    close_all_windows();
    script.push_back(KEY_ESC);
    script.push_back(KEY_ESC);
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(bytes_of(rtd::in_force), before);
    EXPECT_EQ(bytes_of(rtd::table_list[rtd::cust]), custom_before);
    // Nor does Print Screen then name a custom table.
    script.pop_back();
    script.push_back('p');
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(bytes_of(rtd::in_force), before);
    EXPECT_EQ(trimmed(1, 24, 16), "R/T Table:  P1");
    // The points are kept for the next opening.
    EXPECT_EQ(form({}), -1);
    EXPECT_EQ(temp_field(3), "-100");
    EXPECT_EQ(res_field(3), "60.256");
}

TEST_F(FitForm, ReturnBindsTheFittedCurveAsTheCustomTable) {
    // A sensor 0.1 % high at 0 °C with a steeper curve.
    const rtd::coeff k = {3.92e-3, -5.9e-7, -4.3e-12};
    const double r0 = 100.1;
    std::vector<int> script = {'f', 'c'};
    for (double tc : {-150.0, -50.0, 0.0, 120.0, 300.0, 450.0}) {
        char ts[16], rs[16];
        std::snprintf(ts, sizeof ts, "%g", tc);
        std::snprintf(rs, sizeof rs, "%.7f", rtd::pt_resistance(tc, 0.0, &k, r0));
        script = cat(script, keys({ts, KEY_ENTER, rs, KEY_ENTER}));
    }
    script = cat(script, {KEY_ENTER, KEY_ENTER, 'p'});
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(rtd::t, rtd::cust);
    const rtd::table& c = rtd::table_list[rtd::cust];
    EXPECT_STREQ(c.code, "PX");
    EXPECT_NEAR(c.r0, r0, 1e-4);
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT_CUSTOM);
    EXPECT_NEAR(rtd::custompt.a, k.a, 1e-9);
    EXPECT_NEAR(rtd::custompt.b, k.b, 1e-12);
    EXPECT_NEAR(rtd::custompt.c, k.c, 1e-15);
    EXPECT_EQ(trimmed(1, 24, 16), "R/T Table:  PX");
    // Quick calc follows the custom table.
    double ohms = 0.0;
    ASSERT_TRUE(rtd::quick_resistance(300.0, &ohms));
    EXPECT_NEAR(ohms, rtd::pt_resistance(300.0, 0.0, &k, r0), 1e-4);
}

TEST_F(FitForm, ARefusedBindingLeavesTheTableAsItWas) {
    // A nickel-like curve: fitted, but A lies outside the custom table's range.
    const std::vector<unsigned char> before = bytes_of(rtd::in_force);
    std::vector<int> script = cat({'f', 'c'}, points({{"0", "100"}, {"100", "161.8"}, {"200", "240"}}));
    script = cat(script, {KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(menu(script), -1);
    EXPECT_NE(error_text().find("The fitted curve cannot be the custom table: the fitted coefficients are outside"),
              std::string::npos)
        << screen();
    close_all_windows();
    script.push_back(KEY_ENTER);
    EXPECT_EQ(menu(script), -1);
    EXPECT_EQ(nwind, 2);  // back in the form
    EXPECT_EQ(bytes_of(rtd::in_force), before);
}

TEST_F(FitForm, AlphaDeltaBetaGiveTheSameTableAsABC) {
    // α δ β of the standard curve, and the A B C they stand for.
    menu(keys({'c', 'a', "0.00385055", KEY_ENTER, "1.4997857", KEY_ENTER, "0.10863383", KEY_ENTER, 'p'}));
    ASSERT_EQ(rtd::table_type, rtd::TYPE_PT_CUSTOM);
    const rtd::coeff from_greek = rtd::custompt;
    std::vector<std::string> page;
    run({}, [] {
        rtd::main_screen();
        rtd::show_status();
        rtd::router();
    });
    for (int row = 3; row <= 22; ++row) page.push_back(platform::Headless::row_text(row));

    rtd::reset_program();
    load_shipped();
    choose("P1");
    menu(keys({'c', 'c', "3.9083e-3", KEY_ENTER, "-5.775e-7", KEY_ENTER, "-4.183e-12", KEY_ENTER, 'p'}));
    // As near as the digits typed.
    EXPECT_NEAR(from_greek.a, rtd::custompt.a, 1e-8 * rtd::custompt.a);
    EXPECT_NEAR(from_greek.b, rtd::custompt.b, -1e-7 * rtd::custompt.b);
    EXPECT_NEAR(from_greek.c, rtd::custompt.c, -1e-7 * rtd::custompt.c);
    run({}, [] {
        rtd::main_screen();
        rtd::show_status();
        rtd::router();
    });
    for (int row = 3; row <= 22; ++row) EXPECT_EQ(platform::Headless::row_text(row), page[row - 3]) << row;

    // The editor opens on the values in force in their Callendar form.
    EXPECT_EQ(menu({'c'}), -1);
    EXPECT_TRUE(shows(6, " Platinum Coefficients "));
    EXPECT_EQ(trimmed(43, 9, 29), "CVD from alpha, delta, beta");
    EXPECT_EQ(attr(52, 9), BOXHI);  // the hot letter a
    close_all_windows();
    EXPECT_EQ(menu({'c', 'a'}), -1);
    EXPECT_EQ(trimmed(45, 9, 15), "α: 0.00385055"_cp);
    EXPECT_EQ(trimmed(45, 10, 3), "δ:"_cp);
    EXPECT_EQ(trimmed(45, 11, 3), "ß:"_cp);
    EXPECT_EQ(trimmed(1, 25, 50), "Press Return after entering beta.  ESC cancels.");
    close_all_windows();

    // Values whose A B C are out of range are refused with the ranges.
    menu(keys({'c', 'a', "0.0045", KEY_ENTER, "1.5", KEY_ENTER, "0.1", KEY_ENTER}));
    EXPECT_TRUE(shows(14, "Values are out of range."));
}

}  // namespace

namespace {

TEST_F(FitForm, TheModelIsChosenFirstAndKeptForTheNextFit) {
    EXPECT_EQ(menu({'f'}), -1);
    EXPECT_TRUE(shows(8, " Fit model "));
    EXPECT_EQ(trimmed(43, 9, 37), "Callendar-Van Dusen  -200 to 850 °C"_cp);
    EXPECT_EQ(trimmed(43, 10, 37), "ITS-90 4   -189.344 to 0.01 °C"_cp);
    EXPECT_EQ(trimmed(43, 11, 37), "ITS-90 8   0 to 419.527 °C"_cp);
    EXPECT_EQ(trimmed(43, 12, 37), "ITS-90 7   0 to 660.323 °C"_cp);
    EXPECT_EQ(attr(50, 11), BOXHI);  // the hot key 8
    EXPECT_EQ(attr(44, 9), BOXREV);  // the bar on the model last fitted
    close_all_windows();
    // Esc there is back in the menu with nothing changed.
    EXPECT_EQ(menu({'f', KEY_ESC}), -1);
    EXPECT_EQ(nwind, 1);
    EXPECT_EQ(trimmed(41, 6, 29), "Fit from calibration points");
    close_all_windows();

    // An ITS-90 model has a line for R(0.01 °C), reached by Down or Return.
    EXPECT_EQ(menu(cat({'f', '8'}, cat(std::vector<int>(12, KEY_DOWN), keys({"25.5"})))), -1);
    EXPECT_TRUE(shows(19, " ITS-90 subrange 8 "));
    EXPECT_EQ(text(23, 17, 20), " R(0.01°C) if known:"_cp);
    EXPECT_EQ(trimmed(23, 18, 36), "(Blank: fitted with the rest)");
    EXPECT_EQ(attr(44, 17), BOXREV);
    EXPECT_EQ(res_field(12), "25.5");
    close_all_windows();
    EXPECT_EQ(menu({'f'}), -1);
    EXPECT_EQ(attr(44, 11), BOXREV);
}

TEST_F(FitForm, AnIts90FitBindsTheCustomIts90Table) {
    // Points of the reference function itself from an SPRT of 25.5 Ω; the
    // triple-point resistance fitted with the deviation.
    std::vector<int> script = {'f', '8'};
    const double temps[] = {29.7646, 156.5985, 231.928, 419.527};
    std::vector<double> ohms;  // as typed
    for (double tc : temps) {
        char ts[16], rs[16];
        std::snprintf(ts, sizeof ts, "%.7g", tc);
        std::snprintf(rs, sizeof rs, "%.7f", rtd::its_pt_resistance(tc, 0.0, &rtd::nomits, 25.5));
        ohms.push_back(std::strtod(rs, nullptr));
        script = cat(script, keys({ts, KEY_ENTER, rs, KEY_ENTER}));
    }
    script.push_back(KEY_F10);
    std::vector<rtd::fit_point> pts;
    for (size_t i = 0; i < ohms.size(); ++i) pts.push_back({temps[i], ohms[i]});
    rtd::fit_result f{};
    ASSERT_EQ(rtd::fit_points(rtd::fit_model::its90_8, pts, 0.0, f), "");
    EXPECT_EQ(menu(script), -1);
    EXPECT_TRUE(shows(2, " ITS-90 subrange 8 fit ")) << screen();
    EXPECT_TRUE(shows(3, "R(0.01 °C) = 25.5000 Ω"_cp));
    EXPECT_TRUE(shows(4, "(fitted)"));
    EXPECT_TRUE(shows(3, "a8 = "));
    EXPECT_TRUE(shows(4, "b8 = "));
    EXPECT_EQ(trimmed(4, 5, 74), "");  // no third coefficient
    close_all_windows();

    script = cat(script, {KEY_ENTER, 'p'});
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(rtd::t, rtd::cust);
    EXPECT_STREQ(rtd::table_list[rtd::cust].code, "PIX");
    EXPECT_NEAR(rtd::table_list[rtd::cust].r0, 25.5, 1e-5);
    EXPECT_EQ(rtd::table_type, rtd::TYPE_ITS_CUSTOM);
    // The curve bound is the fit's: its coefficients, and at every point
    // the measured resistance less the residual shown.
    EXPECT_NEAR(f.its.r_tpw, 25.5, 1e-4);
    EXPECT_DOUBLE_EQ(rtd::customits.a8, f.its.coef[0]);
    EXPECT_DOUBLE_EQ(rtd::customits.b8, f.its.coef[1]);
    EXPECT_EQ(rtd::customits.subrange, 8);
    for (size_t i = 0; i < ohms.size(); ++i) {
        double r = 0.0;
        ASSERT_TRUE(rtd::quick_resistance(temps[i], &r));
        EXPECT_NEAR(r, ohms[i] - f.its.points[i].ohm, 1e-5);
    }

    // Subrange 4 refuses a point above its range, and says so.
    rtd::reset_fit_form();
    EXPECT_EQ(menu(cat({'f', '4'}, cat(points({{"-100", "15"}, {"-50", "20"}, {"100", "35"}}), {KEY_F10}))), -1);
    EXPECT_NE(error_text().find("The points cannot be fitted:"), std::string::npos) << screen();
    EXPECT_NE(error_text().find("100 °C"_cp), std::string::npos) << screen();
}

}  // namespace

namespace {

// The table page the command loop shows after these keys, as left value →
// right value, both as the cells show them.
std::map<double, std::pair<std::string, std::string>> page_cells(const std::vector<int>& keys) {
    platform::Headless(keys).run([] {
        rtd::main_screen();
        rtd::show_status();
        rtd::router();
    });
    std::map<double, std::pair<std::string, std::string>> cells;
    for (int row = 3; row <= 23; ++row) {
        const std::string line = platform::Headless::row_text(row);
        for (size_t at = 0; at + 16 <= line.size(); at += 20) {
            std::istringstream cell(line.substr(at, 16));
            std::string left, right;
            if (cell >> left >> right) cells[std::stod(left)] = {left, right};
        }
    }
    return cells;
}

// A batch run of the same points.
std::string batch_fit(const char* model, const std::string& points, std::vector<std::string> more) {
    std::vector<std::string> args = {"--fit", "-", "--model", model};
    args.insert(args.end(), more.begin(), more.end());
    BatchResult r = run_batch([&](platform::OutStream& out, std::ostream& err) {
        std::istringstream in(points);
        return rtd::batch_main(args, out, err, in);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

TEST_F(FitForm, TheBoundCurveAgreesWithTheBatchFitToTheDigit) {
    struct Case {
        const char* model;
        int key;
        std::vector<std::pair<std::string, std::string>> points;
        std::vector<const char*> ohms;  // for quick calc
    } cases[] = {
        // A Pt100 off the standard curve, measured with some scatter.
        {"cvd", 'c', {{"-80", "68.356"}, {"-40", "84.302"}, {"0", "100.041"}, {"100", "138.565"}, {"200", "175.923"},
                      {"300", "212.138"}, {"420", "254.062"}},
         {"30", "90", "120.25"}},
        // An SPRT at its fixed points.
        {"its90-8", '8', {{"0.01", "25.5012"}, {"29.7646", "28.5134"}, {"156.5985", "41.0526"},
                          {"231.928", "48.2697"}, {"419.527", "65.5121"}},
         {"10", "30", "50.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        rtd::reset_program();
        load_shipped();
        choose("P1");
        std::vector<int> script = {'f', c.key};
        std::string text;
        for (const auto& p : c.points) {
            script = cat(script, keys({p.first.c_str(), KEY_ENTER, p.second.c_str(), KEY_ENTER}));
            text += p.first + "," + p.second + "\n";
        }
        script = cat(script, {KEY_F10, KEY_ENTER, 'p'});
        ASSERT_EQ(menu(script), 0);
        ASSERT_EQ(rtd::t, rtd::cust);

        // Two pages: the first, below 0 °C, and one above.
        for (int pgdn : {0, 4}) {
            const auto cells = page_cells(std::vector<int>(pgdn, KEY_PGDN));
            ASSERT_GE(cells.size(), 70u);
            const std::string out =
                batch_fit(c.model, text,
                          {"--from", std::to_string(std::lround(cells.begin()->first)), "--to",
                           std::to_string(std::lround(cells.rbegin()->first)), "--format", "csv"});
            std::istringstream lines(out);
            std::string line;
            std::getline(lines, line);  // the heading
            size_t compared = 0;
            while (std::getline(lines, line)) {
                const size_t comma = line.find(',');
                const std::string left = line.substr(0, comma), right = line.substr(comma + 1);
                const auto cell = cells.find(std::stod(left));
                ASSERT_NE(cell, cells.end()) << left;
                EXPECT_EQ(cell->second.first, left);
                EXPECT_EQ(cell->second.second, right) << left;
                ++compared;
            }
            EXPECT_EQ(compared, cells.size());
        }

        // Quick calc, both ways.
        for (const char* temp : {"-50", "0", "150.5", "400"}) {
            run(keys({KEY_DOWN, temp, KEY_ENTER}), rtd::calculate);
            const std::string shown = trimmed(49, 3, 11) + "\n";
            EXPECT_EQ(shown, batch_fit(c.model, text, {"--temperature", temp})) << temp;
            close_all_windows();
        }
        for (const char* ohms : c.ohms) {
            run(keys({ohms, KEY_DOWN}), rtd::calculate);
            const std::string shown = trimmed(49, 4, 11) + "\n";
            EXPECT_EQ(shown, batch_fit(c.model, text, {"--resistance", ohms})) << ohms;
            close_all_windows();
        }
    }
}

}  // namespace
