#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"

using namespace rtd;

namespace {

struct RtdCatalogue : ::testing::Test {
    std::vector<std::string> files;

    void SetUp() override { reset_all(); }
    void TearDown() override {
        reset_all();
        for (const std::string& f : files) std::remove(f.c_str());
    }
    static void reset_all() {
        reset_catalogue();
        reset_current_table();
        find_catalogue_file = platform::find_data_file;
        conio::reset();
        platform::video_clear();
    }

    std::string write(const std::string& bytes) {
        char name[] = "/tmp/rtd_catalogue_XXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write_all(fd, bytes), true);
        close(fd);
        files.push_back(name);
        return name;
    }
    static bool write_all(int fd, const std::string& s) {
        return ::write(fd, s.data(), s.size()) == static_cast<ssize_t>(s.size());
    }

    // Binds the current table the way table selection does.
    static void select(int slot) {
        t = static_cast<int16_t>(slot);
        table_type = table_type_of(table_list[slot].code, table_type);
        assign_equation(table_type, table_list[slot].tcr, &curset.coeff, &curset.rtd_temperature,
                        &curset.rtd_resistance);
    }
};

// Bytes of a literal, zero bytes included.
template <size_t N>
std::string bin(const char (&s)[N]) {
    return std::string(s, N - 1);
}

const char* const PT = "PQ, 100, 0.00385, -328, 1562, 100 ohm platinum, IEC 751 curve\n";

std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "P%02d, 100, 0.00385, -328, 1562, table %d\n", i, i);
        s += line;
    }
    return s;
}

// What the reader keeps of each small file: the codes in order, one field of
// one table where it matters, and whether a note explains a left-out line.
TEST_F(RtdCatalogue, ReaderTakesWhatItCanAndNeverOverruns) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> codes;
        const char* note;  // substring of catalogue_note, "" for none
    };
    const std::string long_desc(300, 'd');
    const Case cases[] = {
        {"empty file", "", {}, ""},
        {"one line", PT, {"PQ"}, ""},
        {"no final line end", "PQ, 100, 0.00385, -328, 1562, last", {"PQ"}, ""},
        {"CR LF line ends", "PQ, 100, 0.00385, -328, 1562, one\r\nCU, 10, 0.00427, -148, 500, two\r\n", {"PQ", "CU"}, ""},
        {"blank lines and indented lines", "\n\nPQ, 100, 0.00385, -328, 1562, a\n\n   \n   CU, 10, 0.00427, -148, 500, b\n",
         {"PQ", "CU"}, ""},
        {"line starting with a comma ends the reading", std::string(PT) + ", 100, 0.00385, 0, 1, x\nCU, 10, 0.00427, -148, 500, b\n",
         {"PQ"}, "OHMTABLE.DAT reading stopped at line 2: no code before the first comma."},
        {"fewer than six fields ends the reading", std::string(PT) + "PR, 100, 0.00385\nCU, 10, 0.00427, -148, 500, b\n",
         {"PQ"}, "reading stopped at line 2: no comma after TCR."},
        {"no comma after max", std::string(PT) + "PR, 100, 0.00385, 0, 1\n", {"PQ"}, "line 2: no comma after max."},
        {"code alone at the end", std::string(PT) + "PR", {"PQ"}, "line 2: no comma after the code."},
        {"a number that is not one", "PQ, abc, 0.00385, 0, 1, x\n", {}, "line 1: R0 is not a number."},
        {"octal 08 is not a number", "PQ, 100, 0.00385, 08, 1, x\n", {}, "line 1: no comma after min."},
        {"a stop after refused lines counts them", "QQ, 1, 1, 0, 1, x\n" + std::string(PT) + "QR, 1, 1, 0, 1, x\nPR, 100\n",
         {"PQ"}, "stopped at line 4: no comma after R0; 2 left out."},
        {"long code is cut", "PLATINUM, 100, 0.00385, 0, 1, x\n", {"PLA"}, ""},
        {"long description is cut", "PQ, 100, 0.00385, 0, 1," + long_desc + "\n", {"PQ"}, ""},
        {"very long line", "PQ, 100, 0.00385, 0, 1," + std::string(100000, 'y') + "\nCU, 10, 0.00427, 0, 1, b\n",
         {"PQ", "CU"}, ""},
        {"binary garbage", bin("\x01\xff\x00,\x00\x00\n\x7f\x80,,,\n"), {}, "line 1: R0 is not a number."},
        {"zero bytes in fields", bin("P\0Q, 100, 0.00385, 0, 1, a\0b\n"), {"P?Q"}, ""},
        {"101 lines", lines(101), {}, ""},
        {"nickel-iron TCR of no curve", std::string(PT) + "FZ, 604, 0.005, -148, 400, x\nCU, 10, 0.00427, -148, 500, b\n",
         {"PQ", "CU"}, "line 2 left out: TCR 0.005 fits no nickel-iron curve."},
        {"nickel TCR of no curve", "NZ, 1000, 0.005, -76, 392, TK5000\n" + std::string(PT), {"PQ"},
         "line 1 left out: TCR 0.005 fits no nickel curve."},
        {"copper TCR too high", "CZ, 10, 0.2, -148, 500, x\n", {}, "fits no copper curve"},
        {"unknown code letter", "QQ, 100, 0.00385, 0, 1, x\n" + std::string(PT), {"PQ"}, "code must start with P, C, F, N or H"},
        {"custom-looking code", "PX, 100, 0.00385, 0, 1, x\nP1X, 100, 0.00385, 0, 1, x\n", {}, "(+1) left out: codes with X"},
        {"same code twice", std::string(PT) + PT, {"PQ"}, "code PQ is already in use"},
        {"range beyond 16 bits", "PQ, 100, 0.00385, 0, 40000, x\n", {}, "range end out of bounds"},
        // Lines whose values the curves, the chooser line or a page cannot serve.
        {"R0 of 0 and NaN", "PQ, 0, 0.00385, 0, 1, x\nPR, nan, 0.00385, 0, 1, x\n", {},
         "line 1 (+1) left out: R0 must be 0.99 to 6000 ohms."},
        {"R0 beyond a 32-bit real", "PQ, 1e39, 0.00385, 0, 1, x\n", {}, "R0 must be 0.99 to 6000 ohms"},
        {"R0 of 1e7 and of 10000", "PQ, 1e7, 0.00385, 0, 1, x\nPR, 10000, 0.00385, 0, 1, x\n", {},
         "(+1) left out: R0 must be 0.99"},
        {"R0 bounds themselves", "PQ, 0.99, 0.00385, 0, 1, x\nPR, 6000, 0.00385, 0, 1, x\nPS, 0.98, 0.00385, 0, 1, x\n",
         {"PQ", "PR"}, "line 3 left out: R0"},
        {"platinum TCR typed as 385", "PQ, 100, 385, 0, 1, x\nPIS, 25.5, 0.39, 0, 1, x\n", {},
         "(+1) left out: platinum TCR must be 0.0037 to 0.004."},
        {"TCR of 0 or below", "CU, 10, 0, 0, 1, x\nH1, 1000, -0.00262, 0, 1, x\n", {},
         "(+1) left out: TCR must be above 0.00001 and below 1."},
        {"TCR of 1e30", "H1, 1000, 1e30, 0, 1, x\n", {}, "TCR must be above 0.00001 and below 1"},
        {"low end above high end", "PQ, 100, 0.00385, 32767, -32768, x\nPR, 100, 0.00385, 0x10, 010, x\n"
         "PS, 100, 0.00385, 5, 5, x\n", {}, "(+2) left out: min must be below max."},
        {"range beyond the curve", "PQ, 100, 0.00385, -400, 1562, x\nC1, 9.0346, 0.00427, -148, 600, x\n", {},
         "(+1) left out: range runs beyond the curve."},
        {"every cell above 9999 ohms", "PK, 6000, 0.00385, 1000, 1500, x\n" + std::string(PT), {"PQ"},
         "line 1 left out: above 9999 ohms at min."},
    };
    for (const Case& c : cases) {
        reset_catalogue();
        std::string path = write(c.bytes);
        int n = read_tables(path.c_str());
        ASSERT_EQ(n, static_cast<int>(ntables)) << c.what;
        EXPECT_EQ(cust, ntables + 1) << c.what;
        if (std::string(c.what) == "101 lines") {
            EXPECT_EQ(ntables, 100) << c.what;
            EXPECT_STREQ(table_list[99].code, "P99");
            EXPECT_LT(cust, TABLE_SLOTS);
        } else {
            ASSERT_EQ(ntables, c.codes.size()) << c.what;
            for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(table_list[i].code, c.codes[i]) << c.what;
        }
        for (int i = 0; i < ntables; ++i) {
            EXPECT_LE(std::strlen(table_list[i].code), 3u) << c.what;
            ASSERT_NE(table_list[i].desc, nullptr) << c.what;
            EXPECT_LE(std::strlen(table_list[i].desc), 79u) << c.what;
        }
        if (*c.note)
            EXPECT_NE(std::string(catalogue_note).find(c.note), std::string::npos) << c.what << ": " << catalogue_note;
        else
            EXPECT_STREQ(catalogue_note, "") << c.what;
        EXPECT_LE(std::strlen(catalogue_note), 75u);
    }
}

TEST_F(RtdCatalogue, FieldsAreReadAsWritten) {
    std::string path = write(
        "PQ, 100, 0.00385, 010, 0x10,   indented description\n"
        "CU, 9.0346, 0.00427, -0x10, -010,{Copper} 10 ohm\n"
        "NK, 1e3, 6.18e-3, -76, 356, " +
        std::string(100, 'n') + "\n");
    ASSERT_EQ(read_tables(path.c_str()), 3);
    EXPECT_EQ(table_list[0].min, 8);
    EXPECT_EQ(table_list[0].max, 16);
    EXPECT_STREQ(table_list[0].desc, "   indented description");
    EXPECT_FLOAT_EQ(table_list[0].r0, 100.0f);
    EXPECT_FLOAT_EQ(table_list[0].tcr, 0.00385f);
    EXPECT_EQ(table_list[1].min, -16);
    EXPECT_EQ(table_list[1].max, -8);
    EXPECT_STREQ(table_list[1].desc, "{Copper} 10 ohm");
    EXPECT_FLOAT_EQ(table_list[2].r0, 1000.0f);
    EXPECT_EQ(std::string(table_list[2].desc), " " + std::string(78, 'n'));
    // Control bytes would move the cursor on the status line.
    path = write("PQ, 100, 0.00385, 0, 1, a\rb\bc\ad\te\x1b[H\n");
    ASSERT_EQ(read_tables(path.c_str()), 1);
    EXPECT_STREQ(table_list[0].desc, " a?b?c?d e?[H");
    // Reading again replaces the list.
    path = write(PT);
    ASSERT_EQ(read_tables(path.c_str()), 1);
    EXPECT_EQ(table_list[1].desc, nullptr);
    EXPECT_EQ(read_tables("/nonexistent/ohmtable.dat"), -1);
    EXPECT_EQ(ntables, 0);
}

TEST_F(RtdCatalogue, MissingFileShowsTheMessageAndEndsTheProgram) {
    find_catalogue_file = [](const std::string&) { return std::string(); };

    // Until a key is pressed the message stands on the cleared screen.
    platform::Headless waiting;
    EXPECT_EQ(waiting.run(get_tables), -1);
    EXPECT_EQ(platform::Headless::text(1, 1, 60),
              "Cannot open data file OHMTABLE.DAT.  Press a key to exit ...");

    // A key ends the program as a failure, the reason left on standard error.
    platform::Headless key({'x'});
    EXPECT_EQ(key.run(get_tables), 1);
    EXPECT_EQ(key.end_message(), "Cannot open data file OHMTABLE.DAT.");
}

// A catalogue that gives no table ends the program as a missing one does,
// saying why.
TEST_F(RtdCatalogue, CatalogueWithoutATableEndsTheProgram) {
    static std::string path;
    find_catalogue_file = [](const std::string&) { return path; };
    struct Case {
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {write(""), "No usable line in data file OHMTABLE.DAT."},
        {write(bin("\x00\x01\x02\xff\n")),
         "No usable line in data file OHMTABLE.DAT. OHMTABLE.DAT reading stopped at line 1: no comma after the code."},
        {write("PQ, 0, 0.00385, 0, 1, x\n"),
         "No usable line in data file OHMTABLE.DAT. OHMTABLE.DAT line 1 left out: R0 must be 0.99 to 6000 ohms."},
        {"/tmp", "Cannot read data file OHMTABLE.DAT."},
    };
    for (const Case& c : cases) {
        path = c.file;
        platform::Headless waiting;
        EXPECT_EQ(waiting.run(get_tables), -1) << c.reason;
        EXPECT_EQ(platform::Headless::text(1, 1, 80).substr(0, 43),
                  (std::string(c.reason) + "  Press a key to exit ...").substr(0, 43));
        platform::Headless key({'x'});
        EXPECT_EQ(key.run(get_tables), 1) << c.reason;
        EXPECT_EQ(key.end_message(), c.reason);
    }
}

// The shipped catalogue: every line read, bound to the curve its description
// names, with a range that both functions of that curve serve.
TEST_F(RtdCatalogue, ShippedCatalogueBindsEveryLineToItsCurve) {
    ASSERT_NE(platform::find_data_file("ohmtable.dat"), "") << "OHMTABLE.DAT beside the tests";
    get_tables();
    struct Expect {
        const char* code;
        int16_t type;
        const void* set;
        fnptr res;
        const char* named;  // in the description
        double alpha;       // (R100/R0 - 1)/100 of the bound curve
    };
    const Expect expect[] = {
        {"P1", TYPE_PT, &tcr385, pt_resistance, "alpha .00385", 0.0038506},
        {"P5", TYPE_PT, &tcr385, pt_resistance, "alpha .00385", 0.0038506},
        {"PK", TYPE_PT, &tcr385, pt_resistance, "alpha .00385", 0.0038506},
        {"P2", TYPE_PT, &tcr392, pt_resistance, "alpha .003926", 0.0039261},
        {"P9", TYPE_PT, &tcr391, pt_resistance, "alpha .00391", 0.0039107},
        {"PL", TYPE_PT, &tcr375, pt_resistance, "alpha .00375", 0.0037500},
        {"PIS", TYPE_ITS, &nomits, its_pt_resistance, "ITS-90", 0.0039283},
        {"C1", TYPE_CU, nullptr, cu_resistance, "alpha .00427", 0.0042743},
        {"N1", TYPE_NI, nullptr, din_ni_resistance, "DIN 43760", 0.0061781},
        {"NK", TYPE_NI, nullptr, din_ni_resistance, "DIN 43760", 0.0061781},
        {"N2", TYPE_NI, nullptr, us_ni_resistance, "alpha .00672", 0.0067200},
        {"F1", TYPE_NIFE, &tcr518, nife_resistance, "alpha .00518", 0.0051876},
        {"F2", TYPE_NIFE, &tcr527, nife_resistance, "alpha .00527", 0.0052710},
        {"H1", TYPE_H, &tcr262, nife_resistance, "Honeywell", 0.0026209},
    };
    ASSERT_EQ(ntables, std::size(expect));
    EXPECT_STREQ(catalogue_note, "");
    for (int i = 0; i < ntables; ++i) {
        const Expect& e = expect[i];
        const table& tb = table_list[i];
        ASSERT_STREQ(tb.code, e.code);
        select(i);
        EXPECT_EQ(table_type, e.type) << e.code;
        EXPECT_EQ(curset.coeff, e.set) << e.code;
        EXPECT_EQ(curset.rtd_resistance, e.res) << e.code;
        EXPECT_NE(std::strstr(tb.desc, e.named), nullptr) << e.code << tb.desc;

        auto res = [&](double c) { return curset.rtd_resistance(c, tb.tcr, curset.coeff, tb.r0); };
        auto temp = [&](double r) { return curset.rtd_temperature(r, tb.tcr, curset.coeff, tb.r0); };
        double base = e.type == TYPE_ITS ? res(0.0) : tb.r0;
        EXPECT_NEAR((res(100.0) / base - 1.0) / 100.0, e.alpha, 1e-7) << e.code;
        for (int16_t f : {tb.min, tb.max}) {
            double c = (f - 32) * 5.0 / 9.0;
            double r = res(c);
            EXPECT_GT(r, 0.0) << e.code << " at " << f << " °F";
            EXPECT_NEAR(temp(r), c, 0.02) << e.code << " at " << f << " °F";
        }
    }
    // The copper line is the 10 Ω at 25 °C element.
    select(7);
    EXPECT_NEAR(curset.rtd_resistance(25.0, table_list[7].tcr, nullptr, table_list[7].r0), 10.0, 0.001);
}

TEST_F(RtdCatalogue, TconvertRoundsHalvesAwayFromZero) {
    struct Case {
        int16_t f;
        char unit;
        int16_t want;
    };
    const Case cases[] = {{-328, 'C', -200}, {33, 'C', 1}, {31, 'C', -1}, {-3, 'C', -19}, {5, 'F', 5},
                          {32, 'C', 0},      {1562, 'C', 850}, {-459, 'C', -273}, {100, 'F', 100}, {212, 'X', 100}};
    for (const Case& c : cases) EXPECT_EQ(tconvert(c.f, c.unit), c.want) << c.f << c.unit;
}

TEST_F(RtdCatalogue, SetMinMaxGivesTheLeftColumnBoundsInBothDirections) {
    std::string path = write(PT);
    ASSERT_EQ(read_tables(path.c_str()), 1);
    select(0);
    struct Case {
        int16_t type;
        char unit;
        range r;
        int16_t min, max;
    };
    const Case cases[] = {
        {0, 'C', {-328, 1562}, -200, 850},
        {0, 'F', {-328, 1562}, -328, 1562},
        {0, 'C', {33, 31}, 1, -1},
        {1, 'C', {32, 212}, 100, 139},  // 138.5055 Ω rounded up
        {1, 'F', {32, 212}, 100, 139},
        {1, 'C', {-328, 1562}, 18, 391},
        // A range end outside the equation's domain gives its error value.
        {1, 'C', {-400, 2000}, -1, -1},
    };
    for (const Case& c : cases) {
        curset.type = c.type;
        curset.unit = c.unit;
        curset.r = c.r;
        set_min_max();
        EXPECT_EQ(curset.min, c.min) << c.type << c.unit << c.r.from;
        EXPECT_EQ(curset.max, c.max) << c.type << c.unit << c.r.to;
    }
    EXPECT_FLOAT_EQ(convert_to_unit(212), 138.5055f);
}

TEST_F(RtdCatalogue, ResistanceBoundsBeforeAnyBindingAreTheErrorValue) {
    curset.type = 1;
    curset.r = {32, 212};
    set_min_max();  // t is 100 and nothing is bound: no call through a null pointer
    EXPECT_EQ(curset.min, -1);
    EXPECT_EQ(curset.max, -1);
}

TEST_F(RtdCatalogue, StartValues) {
    EXPECT_EQ(t, 100);
    EXPECT_STREQ(element, "XX");
    EXPECT_EQ(curset.unit, 'C');
    EXPECT_EQ(curset.type, 0);
    EXPECT_FLOAT_EQ(curset.incr, 1.0f);
    EXPECT_EQ(curset.r.from, 0);
    EXPECT_EQ(curset.r.to, 100);
    EXPECT_EQ(curset.coeff, nullptr);
    EXPECT_EQ(curset.rtd_resistance, nullptr);
    EXPECT_EQ(table_type_of("PIS", 0), TYPE_ITS);
    EXPECT_EQ(table_type_of("PQ", 5), TYPE_PT);
    EXPECT_EQ(table_type_of("ZZ", 5), 5);
}

// The current table is one record: a bound custom ITS-90 table, chosen and
// shown in °F, goes back to the start with one reset, the names that reach
// its parts included.
TEST_F(RtdCatalogue, OneResetTakesTheWholeCurrentTableBack) {
    customits = {0.1, 0.0, 0.0, 0.0};
    assign_equation(TYPE_ITS_CUSTOM, 0.0, &curset.coeff, &curset.rtd_temperature, &curset.rtd_resistance);
    t = 3;
    table_type = TYPE_ITS_CUSTOM;
    std::strcpy(element, "PIX");
    curset.unit = 'F';
    in_force.first = 0;
    reset_current_table();
    EXPECT_EQ(t, 100);
    EXPECT_EQ(table_type, 0);
    EXPECT_STREQ(element, "XX");
    EXPECT_EQ(curset.unit, 'C');
    EXPECT_EQ(curset.rtd_temperature, nullptr);
    EXPECT_EQ(calc_table_type, 0);
    EXPECT_EQ(customits.a4, 0.0);
    EXPECT_EQ(in_force.first, 1);
    EXPECT_EQ(&curset, &in_force.curset);
    EXPECT_EQ(&customits, &in_force.customits);
}

}  // namespace
