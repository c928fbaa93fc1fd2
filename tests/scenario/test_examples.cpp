// The six example worksheets of the instructions, made here by typing them
// into the worksheet as a user does (KAVEX_WRITE_SAMPLES=1 writes them
// afresh into data/samples); and the check that every example file, the
// heat calculations and the figures its page quotes agree.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "../support/source_samples.h"
#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "platform/dos.h"
#include "tool/box.h"
#include "watt/calc.h"
#include "watt/file_menu.h"
#include "watt/help.h"
#include "watt/materials.h"
#include "watt/totals.h"
#include "watt/wat_file.h"
#include "watt_fixture.h"

using namespace tool;
using namespace watt;
namespace fs = std::filesystem;

namespace {

const fs::path SAMPLES = SOURCE_SAMPLES;

// A key script, built from key codes and typed text.
struct Script {
    std::vector<int> k;
    Script& key(int code, int times = 1) {
        k.insert(k.end(), static_cast<size_t>(times), code);
        return *this;
    }
    Script& type(const char* s) {
        for (; *s; ++s) k.push_back(static_cast<unsigned char>(*s));
        return *this;
    }
    Script& typed(const char* s, int end = KEY_ENTER) { return type(s).key(end); }
    Script& then(const Script& more) {
        k.insert(k.end(), more.k.begin(), more.k.end());
        return *this;
    }
};

// One row of a column: what the user does on it, ending on that row.
using Row = std::pair<int, Script>;

// Typed and confirmed.
Script value(const char* s) { return Script{}.typed(s); }

// F1, the shape or entry letter, then the dimensions asked for.
Script calculator(int letter, std::initializer_list<const char*> dims) {
    Script s;
    s.key(KEY_F1).key(letter);
    for (const char* d : dims) s.typed(d);
    return s;
}

// F1 and the entry of that name picked from the list by moving the bar to it.
Script from_list(const data* table, int n, const char* name) {
    int downs = -1;  // Home puts the bar on the first material
    for (int i = 0; i < n; ++i) {
        if (!is_heading(table[i])) ++downs;
        if (std::strcmp(table[i].s, name) == 0) return Script{}.key(KEY_F1).key(KEY_HOME).key(KEY_DOWN, downs).key(KEY_ENTER);
    }
    ADD_FAILURE() << "no " << name << " in the list";
    return {};
}
Script spheat_of(const char* name) { return from_list(spheat, nspheat, name); }
Script conduc_of(const char* name) { return from_list(conduc, nconduc, name); }
Script latent_of(const char* name) { return from_list(fusion, nfusion, name); }
Script emiss_of(const char* name) { return from_list(emiss, nemiss, name); }

// Fills the column under the cursor (on row 0) row by row and comes back to
// row 0.
void fill(Script& s, std::initializer_list<Row> rows) {
    int at = 0;
    for (const Row& r : rows) {
        s.key(KEY_DOWN, r.first - at);
        at = r.first;
        s.then(r.second);
    }
    s.key(KEY_UP, at);
}

struct Example {
    const char* name;
    Script (*make)();
};

// Units: F6, then the letter of the unit and of its choice.
Script units(std::initializer_list<std::pair<int, int>> choices) {
    Script s;
    s.key(KEY_F6);
    for (auto [unit, choice] : choices) s.key(unit).key(choice);
    return s.key(KEY_ESC);
}

// Column menu commands on the column under the cursor.
Script copy_column() { return Script{}.key(KEY_F4).key('c'); }
Script copy_temperatures() { return Script{}.key(KEY_F4).key('t'); }

// Warmup, convection, conduction, radiation, process: the default columns
// in this order; the scripts move right from column 0.
const Example examples[EXAMPLES] = {
    {"REFLOW",
     [] {
         Script s;
         fill(s, {{ROW_LABEL, value("Platen")},
                  {ROW_AMB, value("70")},
                  {ROW_INIT, value("70")},
                  {ROW_TF, value("450")},
                  {ROW_MASS, value("7.08")},
                  {ROW_SPHEAT, spheat_of("Aluminium alloy 6061")},
                  {ROW_TIME, value("20")}});
         s.then(copy_temperatures());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Top face")},
                  {ROW_SAREA, calculator('r', {"12", "12"})},
                  {ROW_CONFIG, calculator('u', {})},
                  {ROW_CHARLEN, calculator('u', {"144", "48"})}});
         s.then(copy_column());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Underside")}, {ROW_CONFIG, calculator('d', {})}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("4 legs")},
                  {ROW_PATHLEN, value("2")},
                  {ROW_CONDUCTIVITY, conduc_of("Stainless steel 304")},
                  {ROW_CAREA, value("0.44")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("2 faces")},
                  {ROW_SAREA, value("288")},
                  {ROW_EMISSIVITY, emiss_of("Aluminium oxidized")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Board")},
                  {ROW_MASS, value("0.25")},
                  {ROW_SPHEAT, spheat_of("Epoxy resin")},
                  {ROW_TIME, value("3")}});
         s.then(copy_column());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Solder")},
                  {ROW_MASS, value("0.02")},
                  {ROW_SPHEAT, spheat_of("Solder 60/40 tin-lead")},
                  {ROW_LATHT, latent_of("Solder 60/40 tin-lead")}});
         return s;
     }},
    {"DISTILL",
     [] {
         Script s;
         fill(s, {{ROW_LABEL, value("Kettle")},
                  {ROW_AMB, value("70")},
                  {ROW_INIT, value("70")},
                  {ROW_TF, value("212")},
                  {ROW_MASS, value("3")},
                  {ROW_SPHEAT, spheat_of("Stainless steel 304")},
                  {ROW_TIME, value("15")}});
         s.then(copy_temperatures());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Kettle")},
                  {ROW_SAREA, calculator('y', {"7", "9"})},
                  {ROW_CONFIG, calculator('v', {})},
                  {ROW_CHARLEN, calculator('v', {"9"})}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Base")}, {ROW_HEAT, value("15")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Kettle")},
                  {ROW_SAREA, calculator('y', {"7", "9"})},
                  {ROW_EMISSIVITY, emiss_of("Stainless steel as rolled")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Water")},
                  {ROW_INIT, value("60")},
                  {ROW_MASS, value("8.34")},
                  {ROW_SPHEAT, spheat_of("Water")},
                  {ROW_LATHT, latent_of("Water")},
                  {ROW_TIME, value("240")}});
         return s;
     }},
    {"LENS",
     [] {
         Script s = units({{'t', 'c'}, {'d', 'c'}, {'m', 'k'}});
         fill(s, {{ROW_LABEL, value("Lens")},
                  {ROW_AMB, value("-273")},
                  {ROW_INIT, value("-273")},
                  {ROW_TF, value("20")},
                  {ROW_MASS, value("0.259")},
                  {ROW_SPHEAT, spheat_of("Quartz (fused silica)")},
                  {ROW_TIME, value("60")}});
         s.then(copy_temperatures());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("(vacuum)")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("3 pads")},
                  {ROW_PATHLEN, value("0.5")},
                  {ROW_CONDUCTIVITY, conduc_of("Epoxy resin")},
                  {ROW_CAREA, value("3")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("2 faces")},
                  {ROW_SAREA, value("157")},
                  {ROW_EMISSIVITY, emiss_of("Glass plate")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("(none)")}});
         return s;
     }},
    {"OUTDOOR",
     [] {
         Script s = units({{'v', 'i'}});
         fill(s, {{ROW_LABEL, value("Steel box")},
                  {ROW_AMB, value("-20")},
                  {ROW_INIT, value("-20")},
                  {ROW_TF, value("40")},
                  {ROW_MASS, value("8.6")},
                  {ROW_SPHEAT, spheat_of("Carbon steel (mild)")},
                  {ROW_TIME, value("60")}});
         s.then(copy_temperatures());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Box, wind")},
                  {ROW_SAREA, calculator('b', {"12", "10", "6"})},
                  {ROW_CONFIG, calculator('b', {})},
                  {ROW_CHARLEN, calculator('b', {"12", "6"})},
                  {ROW_AIRVEL, value("15")},
                  {ROW_AIRLEN, value("12")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Bracket")},
                  {ROW_PATHLEN, value("6")},
                  {ROW_CONDUCTIVITY, conduc_of("Carbon steel (mild)")},
                  {ROW_CAREA, value("0.5")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Box")},
                  {ROW_SAREA, calculator('b', {"12", "10", "6"})},
                  {ROW_EMISSIVITY, emiss_of("White paint")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("(none)")}});
         return s;
     }},
    {"LCD",
     [] {
         Script s = units({{'t', 'c'}, {'d', 'c'}, {'m', 'k'}});
         fill(s, {{ROW_LABEL, value("Glass")},
                  {ROW_AMB, value("-30")},
                  {ROW_INIT, value("-30")},
                  {ROW_TF, value("0")},
                  {ROW_MASS, value("0.085")},
                  {ROW_SPHEAT, spheat_of("Glass soda-lime (plate)")},
                  {ROW_TIME, value("10")}});
         s.then(copy_temperatures());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Front")},
                  {ROW_SAREA, calculator('r', {"15.2", "10.2"})},
                  {ROW_CONFIG, calculator('p', {})},
                  {ROW_CHARLEN, calculator('p', {"10.2"})}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Gasket")},
                  {ROW_PATHLEN, value("0.2")},
                  {ROW_CONDUCTIVITY, conduc_of("Silicone rubber")},
                  {ROW_CAREA, value("15.2")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Front")},
                  {ROW_SAREA, calculator('r', {"15.2", "10.2"})},
                  {ROW_EMISSIVITY, emiss_of("Glass plate")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("(none)")}});
         return s;
     }},
    {"WAX",
     [] {
         Script s;
         fill(s, {{ROW_LABEL, value("Tank")},
                  {ROW_AMB, value("70")},
                  {ROW_INIT, value("70")},
                  {ROW_TF, value("180")},
                  {ROW_MASS, value("4")},
                  {ROW_SPHEAT, spheat_of("Aluminium cast alloy")},
                  {ROW_TIME, value("15")}});
         s.then(copy_temperatures());
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Tank")},
                  {ROW_SAREA, calculator('b', {"8", "6", "6"})},
                  {ROW_CONFIG, calculator('b', {})},
                  {ROW_CHARLEN, calculator('b', {"8", "6"})}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Bottom")},
                  {ROW_PATHLEN, value("0.5")},
                  {ROW_CONDUCTIVITY, conduc_of("Fiberglass board")},
                  {ROW_CAREA, value("48")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Tank")},
                  {ROW_SAREA, calculator('b', {"8", "6", "6"})},
                  {ROW_EMISSIVITY, emiss_of("Aluminium oxidized")}});
         s.key(KEY_RIGHT);
         fill(s, {{ROW_LABEL, value("Wax")},
                  {ROW_MASS, value("2")},
                  {ROW_SPHEAT, spheat_of("Paraffin wax")},
                  {ROW_LATHT, latent_of("Paraffin wax")},
                  {ROW_TIME, value("60")}});
         return s;
     }},
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Examples : WattScreen {
    void SetUp() override {
        WattScreen::SetUp();
        get_tables();
    }
};

TEST_F(Examples, EachExampleIsWhatTypingItGives) {
    const bool write = std::getenv("KAVEX_WRITE_SAMPLES") != nullptr;
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        reset_program();
        get_tables();
        Script s = e.make();
        s.key(KEY_LEFT, MAXCOL);  // back to the first column
        EXPECT_EQ(loop(s.k), -1);
        EXPECT_EQ(tool::nwind, 0) << "a window left open: the script went astray";
        std::strcpy(dialogs::fileset.file, e.name);
        // Paths that name wherever the file is opened from.
        std::strcpy(dialogs::fileset.path, ".");
        std::strcpy(dialogs::diskset.path, ".");
        const std::string made = encode_wat(live_wat());
        const fs::path file = SAMPLES / (std::string(e.name) + ".WAT");
        if (write) {
            std::ofstream out(file, std::ios::binary);
            out << made;
            ASSERT_TRUE(out.good()) << file;
        }
        EXPECT_EQ(slurp(file), made);
    }
}

// The figures a page quotes in watts: a number followed by " W". Advice
// that is not a worksheet figure is written otherwise ("a 750-watt heater").
std::vector<std::string> quoted_watts(const std::string& page) {
    std::vector<std::string> out;
    static const std::regex figure(R"(([0-9]+(\.[0-9]+)?) W\b)");
    for (std::sregex_iterator m(page.begin(), page.end(), figure), end; m != end; ++m) out.push_back((*m)[1]);
    return out;
}

// Whether the value reads as the quoted figure, to the figure's decimals.
bool reads_as(double v, const std::string& figure) {
    const size_t dot = figure.find('.');
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(figure.size() - dot - 1);
    const double unit = std::pow(10.0, -decimals);
    return std::fabs(v - std::stod(figure)) <= unit / 2 + 1e-9;
}

// The margin the Total heat page asks to add to the total, in percent.
int margin_rule() {
    for (const char* page : help_pages) {
        std::cmatch m;
        if (std::regex_search(page, m, std::regex(R"(Add at least ([0-9]+) % to the\s+total)"))) return std::stoi(m[1]);
    }
    ADD_FAILURE() << "no page gives the margin";
    return 0;
}

TEST_F(Examples, EveryExampleFileAgreesWithTheCalculationsAndItsPage) {
    // Opened by the bare name a user types, from a directory without them.
    const std::string here = platform::current_directory();
    char away[] = "/tmp/kavex_examples_XXXXXX";
    ASSERT_NE(mkdtemp(away), nullptr);
    ASSERT_EQ(chdir(away), 0);
    for (int i = 0; i < EXAMPLES; ++i) {
        const std::string page = help_pages[FIRST_EXAMPLE + i];
        std::smatch named;
        ASSERT_TRUE(std::regex_search(page, named, std::regex(R"(([A-Z0-9]{1,8})\.WAT)"))) << "page " << i;
        const std::string name = named[1];
        SCOPED_TRACE(name);
        EXPECT_EQ(name, examples[i].name);  // the page and the file made for it

        reset_program();
        get_tables();
        bool read = false;
        platform::Headless hl;
        hl.run([&] { read = read_table(dialogs::command_line_file((name + ".WAT").c_str()).c_str()); });
        ASSERT_TRUE(read);
        const worksheet stored = sheet;

        recalc_all();
        std::vector<double> figures = {ssheat, wuheat, totalheat};
        for (int c = 0; c < ncol; ++c) {
            EXPECT_DOUBLE_EQ(column[c].vars[ROW_HEAT], stored.column[c].vars[ROW_HEAT]) << "column " << c + 1;
            if (column[c].vars[ROW_HEAT] > POSITIVE_MIN) figures.push_back(column[c].vars[ROW_HEAT]);
        }
        EXPECT_DOUBLE_EQ(ssheat, stored.ssheat);
        EXPECT_DOUBLE_EQ(wuheat, stored.wuheat);
        EXPECT_DOUBLE_EQ(totalheat, stored.totalheat);
        EXPECT_GT(totalheat, 0);

        const std::vector<std::string> quoted = quoted_watts(page);
        for (const std::string& q : quoted) {
            bool found = false;
            for (double v : figures) found = found || reads_as(v, q);
            EXPECT_TRUE(found) << q << " W is on the page but not in the worksheet";
        }
        for (double total : {ssheat, wuheat, totalheat}) {
            bool found = false;
            for (const std::string& q : quoted) found = found || reads_as(total, q);
            EXPECT_TRUE(found) << "the page does not quote the total " << total;
        }

        // The heater advised keeps the margin the instructions ask for,
        // and the margin the page states is the one it gives.
        std::smatch heater, in_hand;
        ASSERT_TRUE(std::regex_search(page, heater, std::regex(R"(([0-9]+)-watt heater)")));
        ASSERT_TRUE(std::regex_search(page, in_hand, std::regex(R"(([0-9]+) % in hand)")));
        const double watts = std::stod(heater[1]);
        EXPECT_GE(watts, totalheat * (1 + margin_rule() / 100.0)) << watts << "-watt heater";
        EXPECT_EQ(std::stoi(in_hand[1]), std::lround(100 * (watts / totalheat - 1))) << watts << "-watt heater";
    }
    ASSERT_EQ(chdir(here.c_str()), 0);
    rmdir(away);
}

}  // namespace
