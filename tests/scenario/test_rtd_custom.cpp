/*
 * Plays key scripts into the custom table menu and checks the table slot, the curve in force and
 * the screen. A run gives 0 when the menu ends and -1 when the keys run out first, so a script can
 * stop at an open window, which close_all_windows() then clears. The custom table sits in slot
 * rtd::cust, its curve is bound through rtd::curset, and typed coefficients go to custompt or
 * customits; all of them last from one run to the next. Leaving with p keeps the custom table
 * current, while Esc returns to the former one.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/cp437.h"
#include "rtd/calc.h"
#include "rtd/custom.h"
#include "rtd/router.h"
#include "rtd_fixture.h"
#include "tool/scan.h"
#include "tool/color.h"

using namespace tool;

namespace {

// The codes are one, two and three letters long and bring three curve types. PQ and PK have the
// same numbers except for R0, which shows whether a custom table takes R0 from the table it was
// made from.
const char* const CATALOGUE =
    "PQ, 100, 0.00385, -328, 1562, Platinum 100\n"
    "PIQ, 25.5, 0.003928, -308, 1220, Platinum ITS-90\n"
    "PK, 1000, 0.00385, -328, 1562, Platinum 1000\n"
    "C, 9.0346, 0.00427, -148, 500, Copper with a one-letter code\n";

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct Custom : RtdScreen {
    void SetUp() override {
        RtdScreen::SetUp();
        load(CATALOGUE);
        // PQ is the first entry, so the tests read rtd::t == 0 as PQ still being current.
        choose("PQ");
    }
    static int menu(const std::vector<int>& script) { return run(script, rtd::custom_table); }
    // A reference to the live slot, so checks after a menu run see what that run stored.
    static const rtd::table& custom() { return rtd::table_list[rtd::cust]; }
    // Line i of the custom menu.
    static std::string menu_line(int i) { return trimmed(41, 3 + i, 29); }
    static std::string status() { return trimmed(1, 24, 80); }
    // Keys that accept these CVD or ITS-90 coefficients from the menu.
    static std::vector<int> cvd(const char* a, const char* b, const char* c) {
        // The first c opens the equation choice and the second picks CVD. The Enter after the
        // third value submits all three together.
        return keys({'c', 'c', a, KEY_ENTER, b, KEY_ENTER, c, KEY_ENTER});
    }
    // Here i picks ITS-90, which has four fields, and the Enter after the last one submits them.
    static std::vector<int> its(const char* a4, const char* b4, const char* a8, const char* b8) {
        return keys({'c', 'i', a4, KEY_ENTER, b4, KEY_ENTER, a8, KEY_ENTER, b8, KEY_ENTER});
    }
};

TEST_F(Custom, TheMenuShowsTheCurrentR0AndEscLeavesIt) {
    EXPECT_EQ(menu({}), -1);
    EXPECT_TRUE(shows(2, " Custom Table "));
    EXPECT_EQ(menu_line(0), "Print Screen");
    EXPECT_EQ(menu_line(1), "R0°C:  100 Ω"_cp);
    EXPECT_EQ(menu_line(2), "Custom platinum coefficients");
    EXPECT_EQ(attr(41, 4), BOXHI);  // the hot letter R
    EXPECT_EQ(trimmed(1, 25, 50), "Change R0°C or enter platinum coefficients"_cp);
    close_all_windows();

    EXPECT_EQ(menu({KEY_ESC}), 0);
    EXPECT_EQ(nwind, 0);
    // Opening the menu and leaving it at once does not make a custom table current.
    EXPECT_EQ(rtd::t, 0);
}

TEST_F(Custom, TheR0EntryTakesValuesFromPoint99To6000) {
    EXPECT_EQ(menu({'r'}), -1);
    EXPECT_TRUE(shows(5, " Base resistance "));
    EXPECT_EQ(text(43, 6, 28), "Enter R0°C, 0.99 to 6000 Ω: "_cp);
    EXPECT_EQ(trimmed(71, 6, 9), "100");
    close_all_windows();

    // number says whether the text can be read at all, accepted whether its value is also in
    // range. 1e999 is a number, just too large, so no "Not a number" window appears for it. A
    // comma is read as a decimal point, and a number with trailing letters is refused.
    struct Case {
        const char* typed;
        bool accepted, number;
    } cases[] = {{"0.99", true, true},  {"6000", true, true},    {"250.5", true, true}, {"250,5", true, true},
                 {"0.98", false, true}, {"6000.1", false, true}, {"1e999", false, true}, {"-100", false, true},
                 {"abc", false, false}, {"nan", false, false},   {"250ohm", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rtd::t = 0;
        // An accepted R0 leaves the custom table filled and current, so both are cleared before
        // the next case.
        rtd::table_list[rtd::cust] = {};
        // After the entry the menu comes back, with the R0 now current;
        // text that is no number is refused in an error window first.
        std::vector<int> script = keys({'r', c.typed, KEY_ENTER});
        if (!c.number) {
            // The first run stops in the error window. The script then gets an Enter to close it,
            // and the whole entry is played again below.
            EXPECT_EQ(menu(script), -1);
            EXPECT_TRUE(shows(16, std::string(" Not a number: ") + c.typed));
            close_all_windows();
            script.push_back(KEY_ENTER);
        }
        EXPECT_EQ(menu(script), -1);
        // The entry window is gone and the menu alone remains.
        EXPECT_EQ(nwind, 1);
        if (c.accepted) {
            EXPECT_EQ(rtd::t, rtd::cust);
            // The typed value is narrowed to a float when stored. The same conversion here makes
            // equality hold for 0.99, which has no exact binary form.
            EXPECT_EQ(custom().r0, static_cast<float>(*tool::read_number(c.typed)));
            const std::string shown = std::strcmp(c.typed, "250,5") == 0 ? "250.5" : c.typed;
            EXPECT_EQ(menu_line(1), "R0°C:  "_cp + shown + " Ω"_cp);
        } else {
            EXPECT_EQ(rtd::t, 0);
            // The slot is still empty as cleared above, so a refused value does not even start a
            // custom table.
            EXPECT_EQ(custom().r0, 0.0f);
            EXPECT_EQ(menu_line(1), "R0°C:  100 Ω"_cp);
        }
        close_all_windows();
    }
}

TEST_F(Custom, EscInTheR0EntryMakesTheXCopyCurrent) {
    // Noted before the menu runs, to show later that the copy shares the coefficients of its
    // original.
    const void* coeff = rtd::curset.coeff;
    // Esc closes the entry without a new R0, yet the menu goes on with a copy of PQ in the custom
    // slot, and p leaves with that copy current.
    menu({'r', KEY_ESC, 'p'});
    EXPECT_EQ(rtd::t, rtd::cust);
    EXPECT_STREQ(custom().code, "PX");
    EXPECT_EQ(custom().r0, 100.0f);
    EXPECT_EQ(custom().tcr, 0.00385f);
    EXPECT_EQ(custom().min, -328);
    EXPECT_EQ(custom().max, 1562);
    EXPECT_EQ(custom().desc, nullptr);  // the catalogue keeps its own
    // The curve is the table's own.
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
    EXPECT_EQ(rtd::curset.coeff, coeff);
    // The element name stays that of the catalogue table while the curve does. Entering
    // coefficients is what changes it to the custom code.
    EXPECT_STREQ(rtd::element, "PQ");
    EXPECT_EQ(status(), "R/T Table:  PX    Custom Platinum:        100 Ω at 0°C   0.00385"_cp);
}

TEST_F(Custom, ANewR0ReplacesTheLastLetterOfTheCodeAndKeepsTheCurve) {
    struct Case {
        const char* code;
        const char* custom;
        int16_t type;
    } cases[] = {{"PQ", "PX", rtd::TYPE_PT},
                 {"PIQ", "PIX", rtd::TYPE_ITS},
                 {"PK", "PX", rtd::TYPE_PT},
                 {"C", "CX", rtd::TYPE_CU}};  // a one-letter code keeps its element letter
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        choose(c.code);
        const rtd::fnptr resistance = rtd::curset.rtd_resistance;
        const rtd::table& was = rtd::table_list[rtd::t];
        // Resistance is proportional to R0 on these curves, so the value at 100 °C for R0 50 is
        // the old one times 50 / R0. It has to be worked out before the menu replaces the current
        // table.
        const double at_100 = resistance(100.0, was.tcr, rtd::curset.coeff, was.r0) * 50.0 / was.r0;
        menu(keys({'r', "50", KEY_ENTER, 'p'}));
        EXPECT_STREQ(custom().code, c.custom);
        EXPECT_EQ(custom().r0, 50.0f);
        EXPECT_EQ(rtd::table_type, c.type);
        // Only the base resistance changes; the function and its coefficients are still those of
        // the original table.
        EXPECT_EQ(rtd::curset.rtd_resistance, resistance);
        EXPECT_NEAR(resistance(100.0, custom().tcr, rtd::curset.coeff, custom().r0), at_100, 1e-9);
    }
}

TEST_F(Custom, CvdCoefficientRanges) {
    // Bounds count as inside: A from 0.0038 to 0.004, B from -1e-6 to -1e-7, C from -1e-11 to 0.1.
    // NaN compares false with every bound, so a check that merely looked for values outside the
    // range would let it pass.
    struct Case {
        double a, b, c;
        bool valid;
    } cases[] = {
        {0.0039083, -5.775e-07, -4.183e-12, true},
        {0.0039083, -5.775e-07, 0.0, true},
        {0.0039083, -5.775e-07, 0.05, true},
        {0.0038, -1e-06, -1e-11, true},  // every bound is inside
        {0.004, -1e-07, 0.1, true},
        {0.0045, -5.775e-07, -4.183e-12, false},
        {0.00379, -5.775e-07, 0.0, false},
        {0.0039083, 0.0, 0.0, false},
        {0.0039083, -1.1e-06, 0.0, false},
        {0.0039083, -5.775e-07, 0.11, false},
        {NaN, -5.775e-07, 0.0, false},
        {0.0039083, NaN, 0.0, false},
        {0.0039083, -5.775e-07, INF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        int result = -1;
        // A rejection waits in the error window for a key.
        EXPECT_EQ(run({}, [&] { result = rtd::valid_cvd_coeff(c.a, c.b, c.c); }), c.valid ? 0 : -1);
        // result is looked at for accepted sets alone, because a rejection that is still waiting
        // has not returned a value.
        if (c.valid) EXPECT_EQ(result, 1);
        else EXPECT_TRUE(shows(14, "Values are out of range."));
        close_all_windows();
    }
    // The window names the highest A that the check allows.
    run({KEY_ENTER}, [] { rtd::valid_cvd_coeff(0.0045, 0, 0); });
    EXPECT_EQ(nwind, 0);
    // Played without a key this time, so the window stays up and its text can be read.
    run({}, [] { rtd::valid_cvd_coeff(0.0045, 0, 0); });
    EXPECT_EQ(text(28, 13, 26), "┌──────── Error ─────────┐"_cp);
    EXPECT_EQ(trimmed(29, 16, 24), "A:  3.8E-3  to  4.0E-3");
    EXPECT_EQ(trimmed(29, 17, 24), "B: -1E-6    to  -1E-7");
    EXPECT_EQ(trimmed(29, 18, 24), "C: -1E-11   to   0.1");
    EXPECT_EQ(text(28, 19, 26), "└───── Press Return ─────┘"_cp);
}

TEST_F(Custom, ItsCoefficientRanges) {
    // Every field may run from -1 to 1, bounds included. The rejected rows each spoil one field,
    // so a check that skipped that field would show.
    struct Case {
        double a4, b4, a8, b8;
        bool valid;
    } cases[] = {
        {0, 0, 0, 0, true},   {1, -1, 1, -1, true},    {1.01, 0, 0, 0, false}, {0, -1.01, 0, 0, false},
        {0, 0, 2, 0, false},  {0, 0, 0, -INF, false},  {NaN, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a4 << " " << c.b4 << " " << c.a8 << " " << c.b8);
        int result = -1;
        EXPECT_EQ(run({}, [&] { result = rtd::valid_its_coeff(c.a4, c.b4, c.a8, c.b8); }), c.valid ? 0 : -1);
        if (c.valid) EXPECT_EQ(result, 1);
        else {
            EXPECT_EQ(trimmed(29, 14, 24), "Values are out of range.");
            EXPECT_EQ(trimmed(29, 15, 24), "Coefficients must be");
            EXPECT_EQ(trimmed(29, 16, 24), "between -1 and 1.");
        }
        close_all_windows();
    }
}

TEST_F(Custom, CvdCoefficientsOnA1000OhmTable) {
    // A 1000 ohm original shows that the custom table takes its R0 from the current table and not
    // a fixed 100.
    choose("PK");
    EXPECT_EQ(menu({'c', 'c'}), -1);
    EXPECT_TRUE(shows(8, " Coefficients "));
    // The fields start at 0 because no CVD coefficients have been accepted yet.
    EXPECT_EQ(trimmed(45, 9, 15), "A: 0");
    EXPECT_EQ(trimmed(45, 10, 15), "B  0");
    EXPECT_EQ(trimmed(45, 11, 15), "C: 0");
    EXPECT_EQ(trimmed(45, 12, 15), "(Ex: '3.9e-3')");
    EXPECT_EQ(trimmed(1, 25, 50), "Press Return after entering C.  ESC cancels.");
    close_all_windows();

    std::vector<int> script = cvd("0.0039083", "-5.775e-7", "-4.183e-12");
    script.push_back('p');
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(rtd::t, rtd::cust);
    EXPECT_STREQ(custom().code, "PX");
    EXPECT_EQ(custom().r0, 1000.0f);
    // A custom curve has no single temperature coefficient; the status line then shows "Custom
    // TCR" in its place.
    EXPECT_EQ(custom().tcr, 0.0f);
    EXPECT_EQ(custom().min, -328);
    EXPECT_EQ(custom().max, 1562);
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT_CUSTOM);
    // Unlike a mere change of R0, new coefficients put the custom code into the element name.
    EXPECT_STREQ(rtd::element, "PX");
    EXPECT_EQ(rtd::curset.r.from, -328);
    EXPECT_EQ(rtd::curset.r.to, 1562);
    // The same limits as above in °C: (-328 - 32) / 1.8 = -200 and (1562 - 32) / 1.8 = 850.
    EXPECT_EQ(rtd::curset.min, -200);
    EXPECT_EQ(rtd::curset.max, 850);
    EXPECT_DOUBLE_EQ(rtd::custompt.a, 0.0039083);
    EXPECT_DOUBLE_EQ(rtd::custompt.b, -5.775e-7);
    EXPECT_DOUBLE_EQ(rtd::custompt.c, -4.183e-12);
    EXPECT_EQ(rtd::curset.coeff, &rtd::custompt);
    // 1000 * (1 + 0.0039083 * 100 - 5.775e-7 * 100 * 100) = 1385.055. C plays no part above 0 °C.
    EXPECT_NEAR(rtd::curset.rtd_resistance(100.0, 0.0, rtd::curset.coeff, 1000.0), 1385.055, 1e-3);
    EXPECT_EQ(status(), "R/T Table:  PX    Custom Platinum:       1000 Ω at 0°C  Custom TCR"_cp);

    // The editor opens on the values in force, and they read back the same.
    EXPECT_EQ(menu({'c', 'c'}), -1);
    // These come from the stored numbers, not from the text typed before: -5.775e-7 now appears
    // padded out to the twelve columns of its field.
    EXPECT_EQ(trimmed(48, 9, 12), "0.0039083");
    EXPECT_EQ(trimmed(48, 10, 12), "-5.775000E-7");
    EXPECT_EQ(trimmed(48, 11, 12), "-4.18300E-12");
    close_all_windows();
    // With the coefficients cleared the editor offers zeros again. Three Enters submit them, and A
    // as 0 is out of range.
    rtd::custompt = {};
    menu({'c', 'c', KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ESC});
    EXPECT_DOUBLE_EQ(rtd::custompt.a, 0.0);  // Esc in a fresh editor: the zeros stay zero
}

TEST_F(Custom, ABlankFieldReadsAsZeroInTheCvdEditorAndOtherTextIsRefused) {
    // C as 0 is allowed; A as 0 is not.
    menu(keys({'c', 'c', "0,0039083", KEY_ENTER, "-5.775e-7", KEY_ENTER, KEY_BACKSPACE, KEY_ENTER}));
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT_CUSTOM);
    EXPECT_DOUBLE_EQ(rtd::custompt.a, 0.0039083);
    // Backspace removed the offered 0, so C was submitted blank.
    EXPECT_EQ(rtd::custompt.c, 0.0);
    close_all_windows();

    // The accepted set above left a custom curve in force. The type checks below need PQ with its
    // own curve again.
    rtd::reset_program();
    load(CATALOGUE);
    choose("PQ");
    menu(cvd("0.0039083", "-5.775e-7", "abc"));
    EXPECT_TRUE(shows(16, " Not a number: abc"));
    close_all_windows();
    std::vector<int> script = cvd("0.0039083", "-5.775e-7", "abc");
    script.push_back(KEY_ENTER);
    menu(script);
    // The menu, the equation choice and the coefficients remain once the Enter has closed the
    // error.
    EXPECT_EQ(nwind, 3);  // back in the editor
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
    close_all_windows();
    // A blank A also reads as 0, but here the range check turns it down.
    menu(keys({'c', 'c', KEY_BACKSPACE, KEY_ENTER, "-5.775e-7", KEY_ENTER, "0", KEY_ENTER}));
    EXPECT_TRUE(shows(14, "Values are out of range."));
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
}

TEST_F(Custom, ARejectedEntryComesBackAsTypedAndEscLeavesTheTypeAsItWas) {
    std::vector<int> script = cvd("0.0045", "-5.775e-7", "0");
    // An arrow key closes the error window and is not typed into the field.
    script.push_back(KEY_DOWN);
    EXPECT_EQ(menu(script), -1);
    EXPECT_EQ(nwind, 3);  // menu, equation choice, coefficients
    EXPECT_EQ(trimmed(48, 9, 12), "0.0045");
    // The text is the one typed, not the padded form the editor makes from stored numbers, so a
    // mistake can be corrected in place.
    EXPECT_EQ(trimmed(48, 10, 12), "-5.775e-7");
    close_all_windows();

    // Two Escs close three windows: leaving the editor takes the equation choice with it, and the
    // second Esc ends the menu.
    script.push_back(KEY_ESC);
    script.push_back(KEY_ESC);
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(rtd::t, 0);
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
    EXPECT_STREQ(rtd::element, "PQ");
    EXPECT_EQ(rtd::curset.coeff, &rtd::tcr385);
    // A rejected set never reaches custompt, so the curve cannot pick up half-checked values.
    EXPECT_EQ(rtd::custompt.a, 0.0);
    // The custom slot is still empty, as it is filled only once coefficients are accepted.
    EXPECT_STREQ(custom().code, "");

    // Esc in the equation choice changes nothing either.
    EXPECT_EQ(menu({'c', KEY_ESC}), -1);
    EXPECT_EQ(nwind, 1);
    EXPECT_EQ(menu_line(0), "Print Screen");
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
}

TEST_F(Custom, ItsCoefficientsOnACvdTableTakeItsR0) {
    EXPECT_EQ(menu({'c', 'i'}), -1);
    EXPECT_TRUE(shows(9, " Coefficients "));
    EXPECT_EQ(trimmed(44, 10, 15), "A4: 0");
    EXPECT_EQ(trimmed(44, 11, 15), "B4  0");
    EXPECT_EQ(trimmed(44, 12, 15), "A8: 0");
    EXPECT_EQ(trimmed(44, 13, 15), "B8: 0");
    EXPECT_EQ(trimmed(44, 14, 15), "(Ex: '1.5e-4')");
    EXPECT_EQ(trimmed(1, 25, 50), "Press Return after entering.  ESC cancels.");
    close_all_windows();

    std::vector<int> script = its("1.5e-4", "-2e-5", "1", "-1");
    script.push_back('p');
    EXPECT_EQ(menu(script), 0);
    EXPECT_EQ(rtd::t, rtd::cust);
    // The code follows the kind of coefficients and not the table it came from: PQ would give PX,
    // but ITS-90 makes it PIX.
    EXPECT_STREQ(custom().code, "PIX");
    EXPECT_EQ(custom().r0, 100.0f);
    EXPECT_EQ(custom().tcr, 0.0f);
    // The limits are those of the ITS-90 custom curve, not the -328 and 1562 of PQ.
    EXPECT_EQ(custom().min, -309);
    EXPECT_EQ(custom().max, 932);
    EXPECT_EQ(rtd::table_type, rtd::TYPE_ITS_CUSTOM);
    EXPECT_EQ(rtd::calc_table_type, rtd::TYPE_ITS_CUSTOM);
    EXPECT_STREQ(rtd::element, "PIX");
    EXPECT_EQ(rtd::curset.r.from, -309);
    EXPECT_EQ(rtd::curset.r.to, 932);
    // -309 °F is about -189.4 °C and is held as the whole number -189; 932 °F is exactly 500 °C.
    EXPECT_EQ(rtd::curset.min, -189);
    EXPECT_EQ(rtd::curset.max, 500);
    EXPECT_EQ(rtd::curset.rtd_resistance, rtd::its_pt_resistance);
    EXPECT_DOUBLE_EQ(rtd::customits.a4, 1.5e-4);
    EXPECT_DOUBLE_EQ(rtd::customits.b4, -2e-5);
    EXPECT_DOUBLE_EQ(rtd::customits.a8, 1.0);
    EXPECT_DOUBLE_EQ(rtd::customits.b8, -1.0);
    EXPECT_EQ(status(), "R/T Table:  PIX   Platinum:        100 Ω at 0°C  Custom TCR"_cp);
}

TEST_F(Custom, TextThatIsNoNumberIsRefusedInTheIts90Editor) {
    for (const char* typed : {"abc", "nan", "inf", "-", "1e-3x"}) {
        SCOPED_TRACE(typed);
        // The bad text goes into the second field with good zeros around it, so checking the first
        // field alone would not be enough.
        EXPECT_EQ(menu(its("0", typed, "0", "0")), -1);
        EXPECT_TRUE(shows(16, std::string(" Not a number: ") + typed));
        EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
        close_all_windows();
    }
    // Both are readable numbers, 1e999 being infinite, so they pass the text check and are stopped
    // by the range check with its own message.
    for (const char* typed : {"1e999", "1.5"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(menu(its("0", typed, "0", "0")), -1);
        EXPECT_EQ(trimmed(29, 15, 24), "Coefficients must be");
        EXPECT_EQ(rtd::table_type, rtd::TYPE_PT);
        close_all_windows();
    }
    // An emptied field is no number either.
    EXPECT_EQ(menu(keys({'c', 'i', KEY_BACKSPACE, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER})), -1);
    // Blank brings the range message here, whereas the CVD editor takes it as 0.
    EXPECT_EQ(trimmed(29, 15, 24), "Coefficients must be");
}

TEST_F(Custom, ANewR0OfTheCustomTableKeepsItsCode) {
    // No p at the end: the run stops in the menu with the custom table already current, and the
    // next run starts from it.
    menu(cvd("0.0039083", "-5.775e-7", "0"));
    close_all_windows();
    menu(keys({'r', "500", KEY_ENTER, 'p'}));
    // The last letter is replaced by X, and in PX it already is one.
    EXPECT_STREQ(custom().code, "PX");
    EXPECT_EQ(custom().r0, 500.0f);
    EXPECT_EQ(custom().tcr, 0.0f);
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT_CUSTOM);
}

// Esc gives the former table back with its own curve and range, so the
// values shown are those of the table the status line names.
TEST_F(Custom, EscAfterAcceptedCoefficientsGivesTheFormerTableBackWhole) {
    // Each case accepts coefficients and then presses Esc. The last four fields are what has to be
    // in force again for the former table.
    struct Case {
        const char* former;
        std::vector<int> accept;
        int16_t type;
        const void* coeff;
        rtd::fnptr res;
        rtd::range r;
    };
    // Both kinds of coefficients are tried, over platinum, ITS-90 and copper originals. Copper is
    // bound without a coefficient block, so its pointer has to go back to null.
    const Case cases[] = {
        {"PQ", cvd("0.0039", "-5.8e-7", "0"), rtd::TYPE_PT, &rtd::tcr385, rtd::pt_resistance, {-328, 1562}},
        {"PIQ", cvd("0.0039", "-5.8e-7", "0"), rtd::TYPE_ITS, &rtd::nomits, rtd::its_pt_resistance, {-308, 1220}},
        {"PQ", its("0", "0", "0.5", "0"), rtd::TYPE_PT, &rtd::tcr385, rtd::pt_resistance, {-328, 1562}},
        {"C", its("0", "0", "0.5", "0"), rtd::TYPE_CU, nullptr, rtd::cu_resistance, {-148, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.former);
        choose(c.former);
        // Noted before the run, because accepting coefficients moves rtd::t to the custom slot.
        const int16_t former = rtd::t;
        std::vector<int> script = c.accept;
        script.push_back(KEY_ESC);
        EXPECT_EQ(menu(script), 0);
        EXPECT_EQ(rtd::t, former);
        // X is the second letter in PX and the third in PIX.
        EXPECT_EQ(custom().code[1] == 'X' || custom().code[2] == 'X', true);  // the custom table stays made
        EXPECT_EQ(rtd::table_type, c.type);
        // The type is held in two places, and both have to go back or values would be worked out
        // with the wrong curve.
        EXPECT_EQ(rtd::calc_table_type, c.type);
        EXPECT_STREQ(rtd::element, c.former);
        EXPECT_EQ(rtd::curset.coeff, c.coeff);
        EXPECT_EQ(rtd::curset.rtd_resistance, c.res);
        EXPECT_EQ(rtd::curset.r.from, c.r.from);
        EXPECT_EQ(rtd::curset.r.to, c.r.to);
        // The status line still names the former table.
        EXPECT_EQ(status().substr(0, 12 + std::strlen(c.former)), std::string("R/T Table:  ") + c.former);
    }
    // From the custom table itself, the slot Esc returns to is the one just
    // made, with the curve just bound.
    menu(cvd("0.0039", "-5.8e-7", "0"));
    close_all_windows();
    std::vector<int> script = its("0", "0", "0.5", "0");
    script.push_back(KEY_ESC);
    EXPECT_EQ(menu(script), 0);
    // The former table and the custom table are the same slot here, so Esc has no older contents
    // to go back to.
    EXPECT_EQ(rtd::t, rtd::cust);
    EXPECT_STREQ(custom().code, "PIX");
    EXPECT_EQ(rtd::table_type, rtd::TYPE_ITS_CUSTOM);
    EXPECT_EQ(rtd::curset.rtd_resistance, rtd::its_pt_resistance);
}

TEST_F(Custom, TheCommandLoopShowsTheCustomTableFromItsFirstValue) {
    choose("PK");
    // This c is for the command loop and opens the custom table menu; the two that cvd() adds are
    // for the menu itself.
    std::vector<int> script = {'c'};
    for (int k : cvd("0.0039083", "-5.775e-7", "-4.183e-12")) script.push_back(k);
    // Ends the menu with the custom table current, and the loop then runs out of keys with its
    // values on the screen.
    script.push_back('p');
    run(script, [] {
        rtd::main_screen();
        rtd::show_status();
        rtd::router();
    });
    // The first line is the lower limit of the custom curve. At -200 °C the sum 1 - 0.78166 -
    // 0.0231 - 0.01004 is 0.1852, times 1000 ohms. The last term comes from C, which counts below
    // 0 °C.
    EXPECT_EQ(text(1, 3, 16), " -200.0  185.201");
    EXPECT_EQ(status(), "R/T Table:  PX    Custom Platinum:       1000 Ω at 0°C  Custom TCR"_cp);
}

}  // namespace
