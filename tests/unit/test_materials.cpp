#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "tool/color.h"
#include "watt/materials.h"

using namespace watt;
namespace fs = std::filesystem;

namespace {

struct Materials : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        reset_tables();
        dir = fs::temp_directory_path() /
              ("watt_materials_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        conio::reset();
        platform::video_clear();
        tool::set_color_scheme();
    }
    void TearDown() override {
        reset_tables();
        fs::remove_all(dir);
    }

    std::string file(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

// The names of a table in order, "|" between them.
std::string names(const data* t, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "|" : "") + std::string(t[i].s);
    return s;
}

std::string lines_of(int n, const char* numbers) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "M" + std::to_string(i) + numbers + "\n";
    return s;
}

TEST_F(Materials, Watt1LinesEnterTheListsOfTheirNumbers) {
    struct Case {
        const char* what;
        std::string text;
        int lines;
        const char *dens, *sph, *cond, *lat;
    };
    const std::string long_name(45, 'L');
    const Case cases[] = {
        {"all four and a zero latent heat", "A, 1, 2, 3, 4\nB, 1, 2, 3, 0\n", 2, "A|B", "A|B", "A|B", "A"},
        {"0.001 is out, just above is in", "C, 0.001, 0.0011, 0.002, 0.001\n", 1, "", "C", "C", ""},
        {"heading with its own numbers", "{Metals, 1, 1, 1, 0\nCu, 557.7, 0.092, 2780, 88.6\n", 2,
         "{Metals|Cu", "{Metals|Cu", "{Metals|Cu", "Cu"},
        {"blanks in a name kept, next line's leading blanks not",
         "Mild steel  , 1, 1, 1, 1\n   Zinc, 1, 1, 1, 1\n\n\n  Tin,1,1,1,1\n", 3, "Mild steel  |Zinc|Tin",
         nullptr, nullptr, nullptr},
        {"short line stops the reading", "A, 1, 1, 1, 1\nB, 1, 1\nC, 1, 1, 1, 1\n", 1, "A", "A", "A", "A"},
        {"line without a comma stops", "A, 1, 1, 1, 1\njust words\nC, 1, 1, 1, 1\n", 1, "A", nullptr, nullptr,
         nullptr},
        {"empty name stops", "A, 1, 1, 1, 1\n, 1, 1, 1, 1\n", 1, "A", nullptr, nullptr, nullptr},
        {"words after the numbers stop", "A, 1, 1, 1, 1 x\nB, 1, 1, 1, 1\n", 0, "", "", "", ""},
        {"number too large stops", "A, 1, 1, 1, 1\nB, 1e999, 1, 1, 1\n", 1, "A", "A", "A", "A"},
        {"no final line end, CR LF ends", "A, 1, 1, 1, 1\r\nB, 1, 1, 1, 1", 2, "A|B", "A|B", "A|B", "A|B"},
        {"empty file", "", 0, "", "", "", ""},
        {"200 lines at most", lines_of(201, ", 1, 1, 1, 1"), 200, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_watt1(file("WATT1.DAT", c.text).c_str()), c.lines) << c.what;
        if (c.dens) {
            EXPECT_EQ(names(density, ndensity), c.dens) << c.what;
        }
        if (c.sph) {
            EXPECT_EQ(names(spheat, nspheat), c.sph) << c.what;
        }
        if (c.cond) {
            EXPECT_EQ(names(conduc, nconduc), c.cond) << c.what;
        }
        if (c.lat) {
            EXPECT_EQ(names(fusion, nfusion), c.lat) << c.what;
        }
    }
    EXPECT_EQ(ndensity, 200);
    EXPECT_EQ(std::string(density[199].s), "M199");

    // A long name is cut, and the lines after it are read.
    EXPECT_EQ(read_watt1(file("WATT1.DAT", long_name + ", 5, 6, 7, 8\nB, 1, 1, 1, 1\n").c_str()), 2);
    EXPECT_EQ(std::string(density[0].s), std::string(39, 'L'));
    EXPECT_EQ(density[0].x, 5.0f);
    EXPECT_EQ(spheat[0].x, 6.0f);
    EXPECT_EQ(conduc[0].x, 7.0f);
    EXPECT_EQ(fusion[0].x, 8.0f);
    EXPECT_EQ(density[0].s, fusion[0].s);  // one name serves every list
}

TEST_F(Materials, Watt2TakesEveryLineUpToFifty) {
    EXPECT_EQ(read_watt2(file("WATT2.DAT", "{Metals, 0\nSteel oxidized, 0.80\nNone, 0\nX, 1\n").c_str()), 4);
    EXPECT_EQ(names(emiss, nemiss), "{Metals|Steel oxidized|None|X");
    EXPECT_EQ(emiss[1].x, 0.8f);
    EXPECT_TRUE(is_heading(emiss[0]));
    EXPECT_FALSE(is_heading(emiss[1]));

    EXPECT_EQ(read_watt2(file("WATT2.DAT", lines_of(51, ", 0.5")).c_str()), 50);
    EXPECT_EQ(nemiss, 50);
    EXPECT_EQ(read_watt2(file("WATT2.DAT", "A, 0.5\nB\nC, 0.5\n").c_str()), 1);
    EXPECT_EQ(read_watt2((dir / "nothing.dat").string().c_str()), -1);
    EXPECT_EQ(nemiss, 1);  // a file that cannot be opened leaves the table
}

// The files we ship: every line read, every list long enough for its
// window, every name telling within the 31 columns shown.
TEST_F(Materials, ShippedDataFilesReadWhole) {
    struct File {
        const char* name;
        int (*reader)(const char*);
    };
    for (File f : {File{"WATT1.DAT", read_watt1}, File{"WATT2.DAT", read_watt2}}) {
        std::string path = platform::find_data_file(f.name);
        ASSERT_FALSE(path.empty()) << f.name;
        std::ifstream in(path);
        int lines = 0;
        for (std::string s; std::getline(in, s);) {
            if (s.empty()) continue;
            ++lines;
            EXPECT_LE(s.find(','), 31u) << s;
        }
        EXPECT_EQ(f.reader(path.c_str()), lines) << f.name;
    }
    for (int n : {ndensity, nspheat, nconduc, nfusion, nemiss}) EXPECT_GE(n, 12);
}

TEST_F(Materials, MissingFileEndsTheProgramWithItsMessage) {
    std::string watt1 = file("WATT1.DAT", "A, 1, 1, 1, 1\n");
    struct Case {
        std::string (*finder)(const std::string&);
        const char* message;
    };
    static std::string w1;
    w1 = watt1;
    const Case cases[] = {
        {[](const std::string&) { return std::string(); },
         "Cannot open data file WATT1.DAT. Press a key to exit ..."},
        {[](const std::string& n) { return n == "watt1.dat" ? w1 : std::string(); },
         "Cannot open data file WATT2.DAT. Press a key to exit ..."},
    };
    for (const Case& c : cases) {
        find_table_file = c.finder;
        platform::Headless dry;
        EXPECT_EQ(dry.run(get_tables), -1);  // waits for a key
        EXPECT_EQ(platform::Headless::row_text(1).substr(0, 56), c.message);
        EXPECT_EQ(platform::Headless::text(1, 2, 80), std::string(80, ' '));

        platform::Headless key({'x'});
        EXPECT_EQ(key.run(get_tables), 1);
        EXPECT_EQ(key.end_message(), std::string(c.message).substr(0, 32));
        EXPECT_EQ(key.keys_left(), 1u);  // the key is only waited for
    }
}

// A file that is there but gives nothing is refused by name, not taken as
// an empty list.
TEST_F(Materials, FileWithoutAnEntryEndsTheProgramNamingIt) {
    static std::string w1, w2;
    const std::string good1 = file("GOOD1.DAT", "A, 1, 1, 1, 1\n");
    const std::string good2 = file("GOOD2.DAT", "A, 0.5\n");
    struct Case {
        std::string watt1, watt2;
        const char* reason;
    };
    const Case cases[] = {
        {file("WATT1.DAT", ""), good2, "No usable line in data file WATT1.DAT."},
        {file("BIN1.DAT", std::string("\x7f""ELF\x02\x01\x00\x00", 8)), good2, "No usable line in data file WATT1.DAT."},
        {dir.string(), good2, "Cannot read data file WATT1.DAT."},
        {good1, file("WATT2.DAT", "\n\n  \n"), "No usable line in data file WATT2.DAT."},
        {good1, dir.string(), "Cannot read data file WATT2.DAT."},
    };
    find_table_file = [](const std::string& n) { return n == "watt1.dat" ? w1 : w2; };
    for (const Case& c : cases) {
        w1 = c.watt1;
        w2 = c.watt2;
        platform::Headless dry;
        EXPECT_EQ(dry.run(get_tables), -1) << c.reason;
        EXPECT_EQ(platform::Headless::row_text(1).substr(0, std::strlen(c.reason) + 24),
                  std::string(c.reason) + " Press a key to exit ...");
        platform::Headless key({'x'});
        EXPECT_EQ(key.run(get_tables), 1) << c.reason;
        EXPECT_EQ(key.end_message(), c.reason);
    }
    w1 = good1;
    w2 = good2;
    platform::Headless none;
    EXPECT_EQ(none.run(get_tables), 0);
}

// Control bytes in a name would move the cursor inside the pick list.
TEST_F(Materials, ControlBytesInANameAreShownAsAStandIn) {
    EXPECT_EQ(read_watt1(file("WATT1.DAT", "Be\all\b\r, 1, 1, 1, 1\r\nTab\tname,\t2, 2, 2, 2\n").c_str()), 2);
    EXPECT_EQ(names(density, ndensity), "Be?ll??|Tab name");
    EXPECT_EQ(density[1].x, 2.0f);
    EXPECT_EQ(read_watt2(file("WATT2.DAT", "Esc\x1b[2J, 0.5\n").c_str()), 1);
    EXPECT_EQ(names(emiss, nemiss), "Esc?[2J");
}

TEST_F(Materials, PaintersDrawNameAndValueInThirtyNineColumns) {
    read_watt1(file("WATT1.DAT",
                    "{Metals, 1, 1, 1, 1\n"
                    "Copper, 557.7, 0.092, 2780, 88.6\n"
                    "A name of thirty-five characters ok, 1, 1, 1, 1\n"
                    "Diamond, 219, 0.12, 15250.5, 1\n")
                   .c_str());
    read_watt2(file("WATT2.DAT", "Steel, 0.8\n{Paints, 0\n").c_str());
    auto paint = [](int (*show)(int), int i, int attr) {
        conio::textattr(attr);
        conio::gotoxy(31, 8);
        int r = show(i);
        return std::make_pair(r, platform::Headless::text(31, 8, 40));
    };
    using P = std::pair<int, std::string>;
    auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
    // 40 columns read: the 39 drawn and the blank cell after them.
    EXPECT_EQ(paint(show_density, 0, 0), P(1, pad("Metals", 40)));
    EXPECT_EQ(platform::Headless::attr(31, 8), tool::BOXHI);
    EXPECT_EQ(paint(show_density, 1, 0), P(0, pad("Copper", 31) + " 557.700 "));
    EXPECT_EQ(platform::Headless::attr(31, 8), tool::BOX);
    EXPECT_EQ(paint(show_spheat, 2, 0).second, "A name of thirty-five character   1.000 ");
    EXPECT_EQ(paint(show_conduc, 3, 0).second, pad("Diamond", 30) + "15250.500 ");
    EXPECT_EQ(paint(show_latht, 1, 0).second.substr(31), "  88.600 ");
    EXPECT_EQ(paint(show_emiss, 0, 0).second, pad("Steel", 31) + "   0.800 ");
    // An emissivity heading keeps the attribute it finds.
    EXPECT_EQ(paint(show_emiss, 1, tool::BOXREV), P(1, pad("Paints", 40)));
    EXPECT_EQ(platform::Headless::attr(31, 8), tool::BOXREV);
}

}  // namespace
