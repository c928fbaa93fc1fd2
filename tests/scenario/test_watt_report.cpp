// The worksheet report: blocks, page breaks and totals, on paper and on disk,
// and the F5 menus with their limits.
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
#include "platform/ports.h"
#include "tool/box.h"
#include "tool/output.h"
#include "watt/report.h"
#include "watt_fixture.h"

using namespace tool;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary directory that serves both as the path for disk reports and as the
// home of the mapped printer ports, so printed output can be read back as plain files such as dir
// / "lpt1".
struct WattReport : WattScreen {
    fs::path dir;
    // Held by pointer because it can be built only once dir is known, and must be released before
    // dir is deleted.
    std::unique_ptr<MappedPorts> mapped;
    void SetUp() override {
        WattScreen::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/kavex_wattprint_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::snprintf(dialogs::diskset.path, sizeof dialogs::diskset.path, "%s", dir.c_str());
        mapped = std::make_unique<MappedPorts>(dir);
    }
    void TearDown() override {
        // The port mapping goes first, while its directory still exists; the base class is torn
        // down last, in the reverse of SetUp.
        mapped.reset();
        fs::remove_all(dir);
        WattScreen::TearDown();
    }
    // A worksheet of n columns: the five of the start, repeated.
    static void columns(int n) {
        // Column 5 copies column 0, column 6 copies column 1, and so on. For n of 5 or less
        // nothing is copied and only the count changes. Call it after reset_program, which would
        // otherwise bring back the starting columns.
        for (int i = 5; i < n; ++i) watt::column[i] = watt::column[i % 5];
        watt::ncol = static_cast<int16_t>(n);
    }
    // Prints straight into memory, without menus, dialogs or a port. The text keeps the program's
    // CP437 bytes and bare "\n" line ends.
    static std::string report(int dest = 0) {
        TextOutput out;
        watt::print_to_output(out, dest);
        EXPECT_TRUE(out.ended());
        return out.text;
    }
    // The report's shape: H the heading, Bn a block of n columns, | a form
    // feed, T the totals.
    static std::string shape(const std::string& text) {
        std::string s;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) {
            // A line gets one mark at most, and ordinary rows get none, so the result shows just
            // the order of the parts.
            std::string mark;
            if (l.rfind("Kavex Heater Wattage Estimation", 0) == 0) mark = "H";
            if (l == "\f") mark = "|";
            if (l == "TOTAL:") mark = "T";
            // A block is recognised by its line of column numbers: blank for the 22 characters of
            // the label area, then nothing but digits and spaces. Each column is 11 wide, so a
            // line of 77 gives (77 - 22) / 11 = 5, marked B5.
            if (l.size() > 22 && l.find_first_not_of(' ') >= 22 &&
                l.find_first_not_of(" 0123456789") == std::string::npos)
                mark = "B" + std::to_string((l.size() - 22) / 11);
            if (!mark.empty()) s += (s.empty() ? "" : " ") + mark;
        }
        return s;
    }
    // Binary mode keeps "\r\n" and form feeds as they were written. A file that cannot be opened
    // reads as an empty string.
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

// The columns in a block follow from the line width: (80 - 22) / 11 gives 5, (50 - 22) / 11 gives
// 2 and (132 - 22) / 11 gives 10. So 15 columns at 50 characters need 8 blocks: two under the
// heading, then three on each of the next two pages, with the totals alone on the last.
TEST_F(WattReport, BlocksPagesAndTotals) {
    struct Case {
        int ncol, chars, lines;
        const char* shape;
    } cases[] = {
        {5, 80, 66, "H B5 T |"},
        {5, 50, 66, "H B2 B2 | B1 T |"},
        {12, 80, 66, "H B5 B5 | B2 T |"},
        {12, 80, 30, "H B5 | B5 | B2 T |"},  // a page a block; the totals after the last
        {15, 50, 66, "H B2 B2 | B2 B2 B2 | B2 B2 B1 | T |"},  // fewer than 6 lines left for the totals
        {20, 132, 66, "H B10 B10 T |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ncol) + " columns at " + std::to_string(c.chars) + "x" +
                     std::to_string(c.lines));
        // Comes first because it restores the starting columns and printer settings, which the
        // lines below then change.
        watt::reset_program();
        columns(c.ncol);
        dialogs::printset.chars = static_cast<int16_t>(c.chars);
        dialogs::printset.lines = static_cast<int16_t>(c.lines);
        EXPECT_EQ(shape(report()), c.shape);
    }
}

// 30 is the smallest page the settings dialog accepts. A block's 20 lines and the blank after it
// make 21, and several of the lengths lie around 42 and 63, where two or three such blocks just
// fill a page. At 50 characters a block holds two columns, which gives the larger worksheets many
// blocks to break between.
TEST_F(WattReport, NoPageHasMoreLinesThanSet) {
    for (int lines : {30, 31, 41, 42, 43, 50, 51, 52, 53, 63, 64, 65, 66, 67, 70, 90, 999}) {
        for (int n : {1, 5, 6, 11, 15, watt::MAXCOL}) {
            SCOPED_TRACE(std::to_string(n) + " columns, " + std::to_string(lines) + " lines");
            watt::reset_program();
            columns(n);
            dialogs::printset.chars = 50;
            dialogs::printset.lines = static_cast<int16_t>(lines);
            for (int got : page_lines(report())) EXPECT_LE(got, lines);
        }
    }
}

TEST_F(WattReport, TheDefaultWorksheet) {
    std::string text = report();
    std::istringstream in(text);
    std::vector<std::string> l;
    for (std::string s; std::getline(in, s);) l.push_back(s);
    // An assertion, so that a short report stops the test here instead of being indexed past its
    // end below.
    ASSERT_EQ(l.size(), 28u);
    EXPECT_EQ(l[0], "Kavex Heater Wattage Estimation  NONAME.WAT");  // never saved: NONAME
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], std::string(22, ' ') + "     1          2          3          4          5     ");
    EXPECT_EQ(l[3].substr(0, 22), std::string(22, ' '));
    // The 22 characters of the label area plus five columns of 11.
    EXPECT_EQ(l[3].size(), 22u + 55u);
    EXPECT_EQ(l[4].substr(0, 11), "Description");
    EXPECT_EQ(l[22], "");
    EXPECT_EQ(l[23], "TOTAL:");
    EXPECT_EQ(l[24], "Steady state requirements:           0");
    EXPECT_EQ(l[25], "Warmup requirements:                 0");
    EXPECT_EQ(l[26], "Total minimum requirements in watts:           0");
    EXPECT_EQ(l[27], "\f");
    // getline has removed the line ends, so the newline after the last form feed is checked on the
    // whole text.
    EXPECT_EQ(text.substr(text.size() - 2), "\f\n");
}

// Setting dialogs refuse what is out of range with their messages.
TEST_F(WattReport, PrinterSettingLimits) {
    // item is the menu's hot key: c for characters per line, l for lines per page. A refused entry
    // leaves the starting value, 80 or 66. 49 and 50, and 29 and 30, stand on either side of the
    // limits; text that is no number is refused with the same message as one that is too small.
    struct Case {
        int item;
        const char* typed;
        int16_t stored;
        const char* message;  // "" when accepted
    } cases[] = {
        {'c', "49", 80, " Must have at least 50 characters per line "},
        {'c', "50", 50, ""},
        {'c', "999", 999, ""},
        {'c', "1000", 100, ""},  // the field holds three digits
        {'c', "abc", 80, " Must have at least 50 characters per line "},
        {'c', "-5", 80, " Must have at least 50 characters per line "},
        {'c', " ", 80, " Must have at least 50 characters per line "},
        {'l', "29", 66, " Must have at least 30 lines per page "},
        {'l', "30", 30, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.item)) + " " + c.typed);
        watt::reset_program();
        // F5 opens the print menu, p the printer menu, and the item's letter its input field.
        std::vector<int> keys = {KEY_F5, 'p', c.item};
        for (const char* p = c.typed; *p; ++p) keys.push_back(*p);
        keys.push_back(KEY_ENTER);
        // -1 means the keys ran out with the program still waiting, either at the message or back
        // in the menu.
        EXPECT_EQ(loop(keys), -1);
        EXPECT_EQ(c.item == 'c' ? dialogs::printset.chars : dialogs::printset.lines, c.stored);
        if (*c.message)
            EXPECT_NE(platform::Headless::row_text(16).find(c.message), std::string::npos);
        else
            EXPECT_EQ(text(48, 5, 30), std::string("┌───── Print to Printer ─────┐"_cp));  // the menu again
    }
    // Esc keeps the value.
    watt::reset_program();
    // 60 would be accepted with Enter, so the 80 that remains is due to Esc alone.
    loop({KEY_F5, 'p', 'c', '6', '0', KEY_ESC});
    EXPECT_EQ(dialogs::printset.chars, 80);
}

TEST_F(WattReport, PaperAndPortChoices) {
    const int16_t ports[] = {0, 1, 2, 3};
    const int keys[] = {'1', '2', 'c', 'o'};
    // Counting down ends on '1', so that choice has to bring the port back from 1 to 0 and cannot
    // pass merely because 0 was there already.
    for (int i = 3; i >= 0; --i) {
        loop({KEY_F5, 'p', 'p', keys[i]});
        EXPECT_EQ(dialogs::printset.port, ports[i]);
    }
    // Moves the bar from the chosen port before Esc, which must leave the choice at 3.
    loop({KEY_F5, 'p', 'p', 'o', 'p', KEY_ESC});
    EXPECT_EQ(dialogs::printset.port, 3);
    loop({KEY_F5, 'p', 't', 's'});
    EXPECT_EQ(dialogs::printset.paper, 0);
    loop({KEY_F5, 'p', 't', KEY_ESC});
    EXPECT_EQ(dialogs::printset.paper, 0);
    EXPECT_EQ(text(49, 10, 28), "Paper type:     Single Sheet");
    // The bar passes over the rule line.
    loop({KEY_F5, 'p', KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(text(49, 10, 20), "Characters per line:");
}

TEST_F(WattReport, PortLineShowsWhereAVariableLeads) {
    setenv("KAVEX_LPT1", "|lp -d office", 1);
    loop({KEY_F5, 'p'});
    // The line is 28 cells wide, and \x1A is the right arrow in CP437. Port name and arrow take 13
    // cells, which leaves 15 for the variable's value.
    EXPECT_EQ(text(49, 11, 28), std::string("Port: LPT1 \x1A |lp -d office  ").substr(0, 28));
    // The last argument lets setenv replace the value set above; with 0 the old one would stay.
    setenv("KAVEX_LPT1", "|lpr -P a-printer-with-a-long-name {x}", 1);
    loop({KEY_F5, 'p'});
    // The value is longer than its 15 cells and is cut at the border. The literal is 29 characters
    // long, so substr drops its final e as well.
    EXPECT_EQ(text(49, 11, 28), std::string("Port: LPT1 \x1A |lpr -P a-printe").substr(0, 28));
    unsetenv("KAVEX_LPT1");
    loop({KEY_F5, 'p'});
    EXPECT_EQ(text(49, 11, 28), "Port:                  LPT1 ");
}

TEST_F(WattReport, PrintsToAPortMappedToAFileOrASpooler) {
    EXPECT_EQ(loop({KEY_F5, 'p', 'b'}), -1);
    std::string text = contents(dir / "lpt1");
    // A port mapped to a file gets "\r\n" line ends, as a printer needs.
    EXPECT_EQ(text.rfind("Kavex Heater Wattage Estimation  NONAME.WAT\r\n", 0), 0u);
    // The literal is split because a hex escape swallows the hex digits after it: \xF8F would be
    // read as one number.
    EXPECT_NE(text.find("Ambient temp, \xF8" "F:"), std::string::npos);  // CP437 on a printer
    EXPECT_EQ(text.substr(text.size() - 3), "\f\r\n");
    EXPECT_EQ(tool::nwind, 0);

    // A spooler gets what a disk file gets: UTF-8 with "\n".
    setenv("KAVEX_LPT1", ("|dd of=" + (dir / "spooled").string() + " status=none").c_str(), 1);
    EXPECT_EQ(loop({KEY_F5, 'p', 'b'}), -1);
    EXPECT_EQ(loop({KEY_F5, 'd', 'p'}), -1);
    // Both files come from the same worksheet, so they have to match byte for byte.
    EXPECT_EQ(contents(dir / "spooled"), contents(dir / "NONAME.PRT"));
    EXPECT_NE(contents(dir / "spooled").find("Ambient temp, °F:"), std::string::npos);
}

TEST_F(WattReport, PrinterFailuresAreClear) {
    struct Case {
        std::string port;
        const char* row14;  // the not-ready prompt, or "" for an error window
        const char* row16;
    } cases[] = {
        {"", " Printer not ready", ""},  // the default device, not there
        {(dir / "no" / "dir" / "x").string(), " Printer not ready", ""},
        {dir.string(), " Printer not ready", ""},
        {"|no-such-spooler-kavex -d office", " Printer not ready", ""},
        {(dir / "fifo").string(), " Printer not ready", ""},
        {"/dev/full", "", " Printer write failed: no space left, printing stopped"},
        {"|dd of=" + (dir / "no" / "x").string() + " status=none", "", " Print spooler failed with status 1: dd"},
    };
    // Nothing reads from this fifo, so a plain blocking open for writing would hang the test
    // instead of reporting the printer as not ready.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // device_root keeps the bare pointer, so the string needs a name and has to live until the
    // root is set back below.
    const std::string devices = dir.string();
    platform::device_root = devices.c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        setenv("KAVEX_LPT1", c.port.c_str(), 1);
        // Clears the prompt or error window the previous case left waiting.
        close_all_windows();
        EXPECT_EQ(loop({KEY_F5, 'p', 'b'}), -1);
        if (*c.row14) {
            EXPECT_EQ(text(29, 14, 18), c.row14);
            // Continue asks again; Quit gives up and the program goes on.
            close_all_windows();
            // c tries the port again and fails the same way, and q then answers the second prompt.
            // The -1 shows the program is still running and waiting for a key.
            EXPECT_EQ(loop({KEY_F5, 'p', 'b', 'c', 'q'}), -1);
            EXPECT_EQ(tool::nwind, 0);
        } else {
            EXPECT_NE(platform::Headless::row_text(16).find(c.row16), std::string::npos)
                << platform::Headless::row_text(16);
        }
    }
    // Put back before devices goes out of scope, as the pointer would dangle for later tests.
    platform::device_root = "/dev";
    EXPECT_FALSE(fs::exists(dir / "lp0"));  // never made in the device's place
}

TEST_F(WattReport, PrintsToDisk) {
    // A file this run did not write is written over only when the user says so.
    std::ofstream(dir / "NONAME.PRT") << "an old report";
    // Both answers decline, so the old contents must survive each of them.
    for (int no : {int('c'), int(KEY_ESC)}) {
        EXPECT_EQ(loop({KEY_F5, 'd', 'p', no}), -1);
        EXPECT_EQ(contents(dir / "NONAME.PRT"), "an old report");
    }
    // No answer is given, so the run stops with the question on screen.
    EXPECT_EQ(loop({KEY_F5, 'd', 'p'}), -1);
    EXPECT_EQ(text(25, 6, 12), "File exists:");
    tool::close_all_windows();
    EXPECT_EQ(loop({KEY_F5, 'd', 'p', 'w'}), -1);
    std::string text = contents(dir / "NONAME.PRT");
    // The screen's characters, in UTF-8 on disk.
    std::string cp437 = report();
    // The degree sign is the single byte F8 in CP437 and C2 B0 in UTF-8. The replacement holds no
    // F8, so the loop ends once the last one is gone.
    for (size_t at; (at = cp437.find('\xF8')) != std::string::npos;) cp437.replace(at, 1, "°");
    EXPECT_EQ(text, cp437);
    EXPECT_NE(text.find("Ambient temp, °F:"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // Single sheets never pause on disk; a file written in this run is
    // written over without a question.
    dialogs::printset.paper = 0;
    watt::column[5] = watt::column[0];
    columns(12);
    // The keys hold no answer to an overwrite question, so the new contents checked below prove
    // that none was asked.
    EXPECT_EQ(loop({KEY_F5, 'd', 'p'}), -1);
    EXPECT_EQ(shape(contents(dir / "NONAME.PRT")), "H B5 B5 | B2 T |");
}

TEST_F(WattReport, DiskNameAndPathAreChecked) {
    // The space makes the name invalid, and the earlier name stays.
    loop({KEY_F5, 'd', 'f', 'a', ' ', 'b', KEY_ENTER});
    EXPECT_NE(platform::Headless::row_text(16).find(" Invalid file name"), std::string::npos);
    EXPECT_STREQ(dialogs::diskset.file, "NONAME");
    loop({KEY_F5, 'd', 'f', 'r', 'e', 'p', KEY_ENTER});
    // The name is typed in lower case and stored in upper case.
    EXPECT_STREQ(dialogs::diskset.file, "REP");
    EXPECT_EQ(dialogs::new_file, 1);

    // An ordinary file, so the path exists but cannot serve as a directory.
    std::ofstream(dir / "plain") << "x";
    std::string typed = (dir / "plain").string();
    std::vector<int> keys = {KEY_F5, 'd', 'a'};
    // Empties the field, which offers the current path. That path is 27 characters long, so 70 is
    // more than enough and the surplus has nothing to delete.
    for (int i = 0; i < 70; ++i) keys.push_back(KEY_BACKSPACE);
    for (char ch : typed) keys.push_back(ch);
    keys.push_back(KEY_ENTER);
    loop(keys);
    EXPECT_NE(platform::Headless::row_text(16).find(" Invalid path"), std::string::npos);
    // The refused path must not replace the old one.
    EXPECT_EQ(std::string(dialogs::diskset.path), dir.string());
}

TEST_F(WattReport, SingleSheetsPauseBetweenPages) {
    columns(12);  // two pages at 80 x 66
    dialogs::printset.paper = 0;
    // Runs the print dialog directly, without the F5 menus, so the keys answer its sheet prompts
    // alone. The result is 0 when the job came to an end and -1 when it was still waiting for a
    // key.
    auto job = [](std::vector<int> keys) {
        close_all_windows();
        KeysForDialogs k(std::move(keys));
        return k.run([] { dialogs::print_to_printer(watt::print_to_output); });
    };
    // With no keys the job prints its first page unasked and stops before the second.
    EXPECT_EQ(job({}), -1);
    EXPECT_EQ(text(29, 14, 18), " Printer not ready");  // the request for the next sheet
    EXPECT_EQ(job({'c'}), 0);
    std::string full = contents(dir / "lpt1");
    std::string lf = full;
    // Erases just the carriage return of each pair. shape looks for a line that is exactly "\f",
    // which "\f\r" would not match.
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    EXPECT_EQ(shape(lf), "H B5 B5 | B2 T |");
    // Quit: a form feed, and nothing more.
    EXPECT_EQ(job({'q'}), 0);
    std::string cut = contents(dir / "lpt1");
    // The first page runs up to and including its own "\f\r\n", hence the + 3; after it comes the
    // single bare form feed sent on Quit.
    EXPECT_EQ(cut, full.substr(0, full.find("\f\r\n") + 3) + "\f");
    EXPECT_EQ(tool::nwind, 0);
}
