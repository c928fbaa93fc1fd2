// The table on paper and on disk: layouts, the printer job, its Esc stop and
// paper pause, and the print-to-disk file.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/filename.h"
#include "dialogs/print_channel.h"
#include "dialogs/printer_settings.h"
#include "job_keys.h"
#include "platform/cp437.h"
#include "rtd/print_menu.h"
#include "rtd/table_print.h"
#include "rtd_fixture.h"
#include "tool/output.h"

using namespace tool;
namespace fs = std::filesystem;

namespace {

struct RtdPrinting : RtdScreen {
    fs::path dir;
    void SetUp() override {
        RtdScreen::SetUp();
        load_shipped();
        choose("P1");
        char tmpl[] = "/tmp/kavex_rtdprint_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::snprintf(dialogs::diskset.path, sizeof dialogs::diskset.path, "%s", dir.c_str());
        setenv("KAVEX_LPT1", (dir / "lpt1").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KAVEX_LPT1");
        fs::remove_all(dir);
        RtdScreen::TearDown();
    }
    // Table settings: unit, direction, step, range in °F.
    static void table(char unit, int16_t type, float incr, int16_t from, int16_t to) {
        rtd::curset.unit = unit;
        rtd::curset.type = type;
        rtd::curset.incr = incr;
        rtd::curset.r = {from, to};
        rtd::set_min_max();
    }
    static std::string written(int dest = 0) {
        TextOutput out;
        rtd::print_to_output(out, dest);
        EXPECT_TRUE(out.ended());
        return out.text;
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> lines_of(const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Runs the printer job; -1 when the keys ran out (a window waits).
    static int print_job(const std::vector<int>& script) {
        close_all_windows();
        KeysForDialogs keys(script);
        return keys.run([] { dialogs::print_to_printer(rtd::print_to_output); });
    }
};

}  // namespace

TEST_F(RtdPrinting, OnePageExactly) {
    dialogs::printset.chars = 20;  // one column
    dialogs::printset.lines = 21;  // one block
    table('C', 0, 10.0f, 32, 68);  // 0 … 20 °C
    std::string expected = "KAVEX RESISTANCE/TEMPERATURE TABLE\n"
                           " P1 Platinum:     100 Ω at 0°C   0.00385 Ω/Ω/°C\n\n"
                           " T (°C)   R  (Ω)    \n\n"
                           "    0.0  100.000\n"
                           "   10.0  103.903\n"
                           "   20.0  107.793\n"_cp;
    for (int i = 0; i < 7; ++i) expected += std::string(16, ' ') + "\n";
    expected += "\n\f";
    EXPECT_EQ(written(), expected);
}

TEST_F(RtdPrinting, PagesFollowTheSettings) {
    struct Case {
        int chars, lines;
        char unit;
        int16_t type;
        size_t columns;  // pairs across a row
        int rows;        // rows of pairs per page
        int pages;
        const char* first_cell;
    } cases[] = {
        {80, 66, 'C', 0, 4, 50, 6, " -200.0   18.520"},  // 1051 rows, 200 a page
        {132, 66, 'C', 0, 6, 50, 4, " -200.0   18.520"},
        {50, 30, 'F', 0, 2, 10, 95, "                "},  // from −330 °F: the two cells below −328 blank
        {20, 15, 'C', 1, 1, 10, 0, nullptr},  // R→T: pages of resistance; fewer than 21 lines still one block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chars) + "x" + std::to_string(c.lines) + c.unit);
        dialogs::printset.chars = static_cast<int16_t>(c.chars);
        dialogs::printset.lines = static_cast<int16_t>(c.lines);
        table(c.unit, c.type, 1.0f, -328, 1562);
        std::string text = written();
        auto pages = std::count(text.begin(), text.end(), '\f');
        if (c.pages) {
            EXPECT_EQ(pages, c.pages);
        }
        EXPECT_GT(pages, 0);
        EXPECT_EQ(text.back(), '\f');
        auto lines = lines_of(text.substr(0, text.find('\f')));
        ASSERT_EQ(lines.size(), 5u + static_cast<size_t>(c.rows) + static_cast<size_t>(c.rows) / 10);
        EXPECT_EQ(lines[3].size(), 20 * c.columns);  // the headings, one a column
        EXPECT_EQ(lines[5].size(), 20 * c.columns - 4);
        if (c.first_cell) {
            EXPECT_EQ(lines[5].substr(0, 16), c.first_cell);
        }
        EXPECT_EQ(lines[4], "");
    }
}

TEST_F(RtdPrinting, SingleColumnDiskFile) {
    table('C', 0, 10.0f, 32, 212);  // 0 … 100 °C
    dialogs::diskset.format = 1;
    std::snprintf(dialogs::diskset.file, sizeof dialogs::diskset.file, "ONE");
    rtd::print_to_disk();
    std::string text = contents(dir / "ONE.RTD");
    auto lines = lines_of(text);
    ASSERT_EQ(lines.size(), 13u);  // 11 rows after the two heading lines
    EXPECT_EQ(lines[0], "Kavex Table P1");
    EXPECT_EQ(lines[1], " T (°C)   R  (Ω)    ");  // UTF-8, as the screen shows it
    EXPECT_EQ(lines[2], "    0.0  100.000");
    EXPECT_EQ(lines[12], "  100.0  138.505");
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(RtdPrinting, PrinterFormatDiskFileReplacesAnOldOne) {
    table('F', 0, 1.0f, 32, 212);
    std::ofstream(dir / "NONAME.RTD") << std::string(100000, 'o');
    EXPECT_EQ(run({'c'}, rtd::print_to_disk), 0);  // not written in this run: asked first
    EXPECT_EQ(contents(dir / "NONAME.RTD"), std::string(100000, 'o'));
    EXPECT_EQ(run({'w'}, rtd::print_to_disk), 0);
    std::string text = contents(dir / "NONAME.RTD");
    EXPECT_EQ(text.rfind("KAVEX RESISTANCE/TEMPERATURE TABLE\n", 0), 0u);
    EXPECT_NE(text.find(" P1 Platinum:     100 Ω at 0°C"), std::string::npos);
    EXPECT_EQ(text.find('o'), std::string::npos);
    EXPECT_EQ(text.back(), '\f');
}

TEST_F(RtdPrinting, DiskFileThatCannotBeWrittenWhole) {
    table('C', 0, 0.1f, -328, 1562);
    // The file may grow to 4 kB only: the write fails as on a full disk.
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ign, &old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_EQ(run({}, rtd::print_to_disk), -1);  // the error window waits
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_TRUE(shows(16, " Disk full: the print file was removed"));
    EXPECT_FALSE(fs::exists(dir / "NONAME.RTD"));
}

TEST_F(RtdPrinting, DiskPathGoneOrNameTaken) {
    fs::create_directory(dir / "NONAME.RTD");  // a name that cannot be a file
    EXPECT_EQ(run({'w'}, rtd::print_to_disk), -1);
    EXPECT_TRUE(shows(16, "Cannot open file " + (dir / "NONAME.RTD").string() + ": not a regular file"));
    fs::remove(dir / "NONAME.RTD");
    fs::remove_all(dir);
    EXPECT_EQ(run({}, rtd::print_to_disk), -1);
    EXPECT_TRUE(shows(16, " Invalid path or file"));
    fs::create_directory(dir);
}

TEST_F(RtdPrinting, PrinterGetsCp437AndCrLf) {
    table('C', 1, 10.0f, 32, 212);
    EXPECT_EQ(print_job({}), 0);
    std::string text = contents(dir / "lpt1");
    std::string expected = written(1);
    std::string crlf;
    for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(text, crlf);
    EXPECT_NE(text.find(" R  (\xEA)   T (\xF8" "C)"), std::string::npos);
    EXPECT_EQ(nwind, 0);  // the Esc notice is gone
}


TEST_F(RtdPrinting, EscStopsALongJobWithinOnePiece) {
    table('C', 0, 0.1f, -328, 1562);
    std::string whole = contents(dir / "lpt1");
    // Other keys typed meanwhile are dropped; Esc ends the job.
    KeysLater keys({'a', KEY_F1, KEY_ESC, 'z'}, 500);
    close_all_windows();
    EXPECT_EQ(keys.run([] { dialogs::print_to_printer(rtd::print_to_output); }), 0);
    EXPECT_EQ(keys.keys_left(), 1u);  // the key after Esc stays for the program
    std::string text = contents(dir / "lpt1");
    // 500 pieces went out, then the line feed; the stream is closed.
    ASSERT_GT(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_LT(text.size(), 500u * 40);
    EXPECT_EQ(nwind, 0);

    // The same job unstopped, for comparison: what was sent is its start.
    close_all_windows();
    EXPECT_EQ(print_job({}), 0);
    std::string full = contents(dir / "lpt1");
    EXPECT_GT(full.size(), 200000u);
    EXPECT_EQ(full.compare(0, text.size() - 2, text, 0, text.size() - 2), 0);
}

TEST_F(RtdPrinting, SingleSheetsPauseBetweenPages) {
    table('C', 0, 1.0f, -328, 1562);  // six pages at 80 x 66
    dialogs::printset.paper = 0;
    // Continue on every pause: all pages, and no pause after the last.
    EXPECT_EQ(print_job({'c', 'c', KEY_ENTER, 'c', 'c'}), 0);
    std::string text = contents(dir / "lpt1");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 6);
    // Quit at the first: one page.
    EXPECT_EQ(print_job({'q'}), 0);
    text = contents(dir / "lpt1");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
    EXPECT_EQ(nwind, 0);
    // The pause itself.
    EXPECT_EQ(print_job({}), -1);
    EXPECT_TRUE(shows(14, "  Insert paper"));
    EXPECT_TRUE(shows(15, "    Continue"));
}

TEST_F(RtdPrinting, PrinterSettingLimits) {
    struct Case {
        int item;
        const char* typed;
        int16_t stored;
        bool refused;
    } cases[] = {
        {'c', "19", 80, true}, {'c', "20", 20, false}, {'c', "999", 999, false}, {'c', "x", 80, true},
        {'l', "14", 66, true}, {'l', "15", 15, false}, {'l', "-5", 66, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.item)) + " " + c.typed);
        dialogs::printset = dialogs::START_PRINTSET;
        std::vector<int> script = {'p', c.item};
        for (const char* p = c.typed; *p; ++p) script.push_back(*p);
        script.push_back(KEY_ENTER);
        close_all_windows();
        run(script, rtd::print_table);
        EXPECT_EQ(c.item == 'c' ? dialogs::printset.chars : dialogs::printset.lines, c.stored);
        EXPECT_EQ(shows(16, " Value out of range"), c.refused);
    }
}

TEST_F(RtdPrinting, DiskMenuWithItsFormat) {
    close_all_windows();
    run({'d'}, rtd::print_table);
    EXPECT_EQ(trimmed(19, 7, 32), "Print to disk");
    EXPECT_EQ(trimmed(19, 9, 32), "Filename (*.RTD): NONAME");
    EXPECT_EQ(trimmed(19, 11, 32), "Format:           Printer Format");
    EXPECT_EQ(trimmed(1, 25, 50), "Prints table to disk.");

    // Format, Esc keeps it; s chooses the single column; then print.
    table('C', 0, 10.0f, 32, 212);
    close_all_windows();
    EXPECT_EQ(run({'d', 'o', KEY_ESC, 'o', 's', 'p', KEY_ESC}, rtd::print_table), 0);
    EXPECT_EQ(dialogs::diskset.format, 1);
    EXPECT_EQ(contents(dir / "NONAME.RTD").rfind("Kavex Table P1\n", 0), 0u);
    EXPECT_EQ(nwind, 0);
}
