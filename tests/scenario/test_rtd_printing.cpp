// The table on paper and on disk: layouts, the printer job, its Esc stop and
// paper pause, and the print-to-disk file.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../support/mapped_ports.h"
#include "../support/page_lines.h"
#include "dialogs/filename.h"
#include "dialogs/print_channel.h"
#include "dialogs/printer_settings.h"
#include "job_keys.h"
#include "platform/cp437.h"
#include "platform/out_stream.h"
#include "rtd/print_menu.h"
#include "rtd/table_print.h"
#include "rtd_fixture.h"
#include "tool/output.h"

using namespace tool;
namespace fs = std::filesystem;

namespace {

struct RtdPrinting : RtdScreen {
    fs::path dir;
    std::unique_ptr<MappedPorts> mapped;
    void SetUp() override {
        RtdScreen::SetUp();
        load_shipped();
        choose("P1");
        char tmpl[] = "/tmp/kavex_rtdprint_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::snprintf(dialogs::diskset.path, sizeof dialogs::diskset.path, "%s", dir.c_str());
        mapped = std::make_unique<MappedPorts>(dir);
    }
    void TearDown() override {
        mapped.reset();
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
        {20, 16, 'C', 0, 1, 10, 0, nullptr},
        {80, 20, 'C', 0, 4, 10, 0, nullptr},
        {80, 21, 'C', 0, 4, 10, 0, nullptr},
        {80, 31, 'C', 0, 4, 10, 0, nullptr},
        {80, 32, 'C', 0, 4, 20, 0, nullptr},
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
        // Every page within its length: 15 lines hold the five heading
        // lines and ten rows, without the empty line after them.
        for (int got : page_lines(text)) EXPECT_LE(got, c.lines);
        auto lines = lines_of(text.substr(0, text.find('\f')));
        const size_t gaps = c.lines == 15 ? 0 : static_cast<size_t>(c.rows) / 10;
        ASSERT_EQ(lines.size(), 5u + static_cast<size_t>(c.rows) + gaps);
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

TEST_F(RtdPrinting, ASpoolerGetsTheDiskFilesText) {
    table('C', 1, 10.0f, 32, 212);
    rtd::print_to_disk();
    const std::string disk = contents(dir / "NONAME.RTD");
    ASSERT_NE(disk.find(" R  (Ω)   T (°C)"), std::string::npos);
    const std::string spooler = "|dd of=" + (dir / "spooled").string() + " status=none";
    struct Case {
        std::string port, charset;
        std::string expected;
    } cases[] = {
        {spooler, "", disk},  // UTF-8, "\n" and form feeds
        {spooler, "cp437", contents(dir / "lpt1")},
        {(dir / "lpt1").string(), "utf-8", disk},
        {(dir / "lpt1").string(), "UTF8", disk},
    };
    // What a plain file gets by default, for the raw spooler's case.
    EXPECT_EQ(print_job({}), 0);
    cases[1].expected = contents(dir / "lpt1");
    ASSERT_NE(cases[1].expected.find("\r\n"), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port + " " + c.charset);
        setenv("KAVEX_LPT1", c.port.c_str(), 1);
        setenv("KAVEX_LPT1_CHARSET", c.charset.c_str(), 1);
        EXPECT_EQ(print_job({}), 0);
        EXPECT_EQ(contents(dir / (c.port[0] == '|' ? "spooled" : "lpt1")), c.expected);
        EXPECT_EQ(nwind, 0);
    }
    // Anything else is said before the port is tried.
    setenv("KAVEX_LPT1_CHARSET", "latin1", 1);
    fs::remove(dir / "lpt1");
    EXPECT_EQ(print_job({}), -1);
    EXPECT_TRUE(shows(16, " KAVEX_LPT1_CHARSET must be cp437 or utf-8"));
    EXPECT_FALSE(fs::exists(dir / "lpt1"));
    unsetenv("KAVEX_LPT1_CHARSET");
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

TEST_F(RtdPrinting, EscStopsAJobThatAFullDeviceHolds) {
    table('C', 0, 0.1f, -328, 1562);
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // a device that takes nothing
    ASSERT_GE(reader, 0);
    const int size = fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(size, 0);
    setenv("KAVEX_LPT1", fifo.c_str(), 1);
    platform::port_timeout_ms = 3000;  // far longer than an Esc may take
    // Esc once the job waits: every piece adds to the pipe, so two looks
    // that find it as full as before come from the wait.
    int before = -1;
    KeysWhen keys({KEY_ESC}, [&] {
        int queued = 0;
        if (ioctl(reader, FIONREAD, &queued) != 0) return false;
        const bool waiting = queued == before && queued > size / 2;
        before = queued;
        return waiting;
    });
    close_all_windows();
    EXPECT_EQ(keys.run([] { dialogs::print_to_printer(rtd::print_to_output); }), 0);
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(nwind, 0);  // no " Printer not ready: printing stopped"
    platform::port_timeout_ms = 5000;
    close(reader);
}

TEST_F(RtdPrinting, EscStopsTheWaitForASpoolerThatRunsOn) {
    table('C', 1, 10.0f, 32, 212);
    rtd::print_to_disk();
    // A spooler that takes the whole job, says so, and then runs on.
    const fs::path script = dir / "slow";
    std::ofstream(script) << "#!/bin/sh\ncat > \"$1\"\necho $$ > \"$2.new\" && mv \"$2.new\" \"$2\"\nexec sleep 30\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("KAVEX_LPT1", ("|" + script.string() + " " + (dir / "got").string() + " " + (dir / "pid").string()).c_str(), 1);
    platform::spooler_wait_ms = 3000;
    KeysWhen keys({KEY_ESC}, [&] { return fs::exists(dir / "pid"); });
    close_all_windows();
    EXPECT_EQ(keys.run([] { dialogs::print_to_printer(rtd::print_to_output); }), 0);
    platform::spooler_wait_ms = 10000;
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(nwind, 0);  // no " Print spooler still busy"
    EXPECT_EQ(contents(dir / "got"), contents(dir / "NONAME.RTD"));

    // Left to finish, never killed; reaped once it ends, no later job needed.
    pid_t pid = std::stoi(contents(dir / "pid"));
    EXPECT_EQ(kill(pid, 0), 0);
    kill(pid, SIGKILL);
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; ++i) {
        reaped = kill(pid, 0) != 0 && errno == ESRCH;  // a zombie still answers
        if (!reaped) usleep(10000);
    }
    EXPECT_TRUE(reaped);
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
