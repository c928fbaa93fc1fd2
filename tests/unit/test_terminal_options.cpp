#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "../support/argv.h"
#include "platform/terminal.h"

using namespace platform;

namespace {

std::vector<std::string> left(const TerminalOptions& o) {
    std::vector<std::string> v;
    EXPECT_EQ(o.args.back(), nullptr);
    for (size_t i = 0; i + 1 < o.args.size(); ++i) v.emplace_back(o.args[i]);
    return v;
}

}  // namespace

TEST(TerminalOptions, ColorIsTakenOutAndTheRestKept) {
    Argv a({"watt", "--color=mono", "HEATER.WAT", "--", "--color=16"});
    TerminalOptions o = parse_terminal_options(a.argc(), a.argv());
    EXPECT_EQ(o.action, TerminalOptions::run);
    EXPECT_EQ(o.color, ColorMode::mono);
    EXPECT_EQ(left(o), (std::vector<std::string>{"watt", "HEATER.WAT", "--color=16"}));

    Argv plain({"rtd"});
    o = parse_terminal_options(plain.argc(), plain.argv());
    EXPECT_FALSE(o.color);
    EXPECT_EQ(left(o), std::vector<std::string>{"rtd"});
}

TEST(TerminalOptions, HelpVersionAndBadColour) {
    struct Case {
        std::vector<std::string> args;
        TerminalOptions::Action action;
    };
    for (const Case& c : std::vector<Case>{
             {{"watt", "--help"}, TerminalOptions::help},
             {{"watt", "X.WAT", "--version"}, TerminalOptions::version},
             {{"watt", "--color=blue"}, TerminalOptions::bad_color},
             {{"watt", "--color="}, TerminalOptions::bad_color},
             {{"watt", "--color"}, TerminalOptions::bad_color},
             {{"watt", "--", "--help"}, TerminalOptions::run},
             {{"watt", "-h"}, TerminalOptions::help},
             {{"rtd", "-V"}, TerminalOptions::version},
             {{"watt", "--bogus"}, TerminalOptions::bad_option},
             {{"watt", "-x", "--help"}, TerminalOptions::bad_option},
             {{"watt", "-hV"}, TerminalOptions::bad_option},
             {{"watt", "--", "-x"}, TerminalOptions::run},
             {{"watt", "-"}, TerminalOptions::run},
         }) {
        Argv a(c.args);
        EXPECT_EQ(parse_terminal_options(a.argc(), a.argv()).action, c.action) << c.args.back();
    }
    for (const char* name : {"truecolor", "256", "16", "8", "mono"}) EXPECT_TRUE(parse_color_mode(name)) << name;
    EXPECT_FALSE(parse_color_mode("24bit"));
}

TEST(TerminalOptions, MainAnswersHelpAndVersionAndRefusesWithoutATerminal) {
    bool ran = false;
    TerminalProgram prog{"watt", "1.2.3", "Usage: watt [FILE]\n", [&](int, char**) { ran = true; }};

    Argv help({"watt", "--help"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(terminal_main(help.argc(), help.argv(), prog), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Usage: watt [FILE]\n");

    Argv version({"watt", "--version"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(terminal_main(version.argc(), version.argv(), prog), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "watt 1.2.3\n");

    Argv bad({"watt", "--color=blue"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(terminal_main(bad.argc(), bad.argv(), prog), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--color=blue"), std::string::npos);

    Argv bogus({"watt", "--bogus", "X.WAT"});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(terminal_main(bogus.argc(), bogus.argv(), prog), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "watt: unknown option '--bogus'. Usage: watt [FILE]\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // standard input from /dev/null
    int saved = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    dup2(null, STDIN_FILENO);
    Argv run({"watt"});
    testing::internal::CaptureStderr();
    int status = terminal_main(run.argc(), run.argv(), prog);
    std::string err = testing::internal::GetCapturedStderr();
    dup2(saved, STDIN_FILENO);
    close(saved);
    close(null);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("must be a terminal"), std::string::npos);
    EXPECT_FALSE(ran);
}

TEST(TerminalOptions, ColourModeFromTheEnvironment) {
    struct Case {
        const char* term;
        const char* colorterm;
        const char* no_color;
        ColorMode want;
    };
    for (const Case& c : std::vector<Case>{
             {"xterm-256color", "truecolor", "1", ColorMode::mono},  // NO_COLOR wins
             {"xterm-256color", "truecolor", "", ColorMode::truecolor},
             {"xterm", "24bit", nullptr, ColorMode::truecolor},
             {"xterm-direct", nullptr, nullptr, ColorMode::truecolor},
             {"xterm-256color", "", nullptr, ColorMode::xterm256},
             {"tmux-256color", nullptr, nullptr, ColorMode::xterm256},
             {"screen.xterm-256color", nullptr, nullptr, ColorMode::xterm256},
             {"linux", nullptr, nullptr, ColorMode::ansi16},
             {"xterm", nullptr, nullptr, ColorMode::ansi16},
             {"screen", nullptr, nullptr, ColorMode::ansi16},
             {"rxvt-unicode", nullptr, nullptr, ColorMode::ansi16},
             {"xterm-kitty", nullptr, nullptr, ColorMode::ansi16},
             {"foot", nullptr, nullptr, ColorMode::ansi16},
             {"ansi", nullptr, nullptr, ColorMode::ansi8},
             {"vt100", nullptr, nullptr, ColorMode::mono},
             {"vt220", nullptr, nullptr, ColorMode::mono},
             {"xterm-mono", nullptr, nullptr, ColorMode::mono},
         }) {
        EXPECT_EQ(detect_color_mode(c.term, c.colorterm, c.no_color), c.want) << c.term;
    }
    EXPECT_FALSE(term_usable(nullptr));
    EXPECT_FALSE(term_usable(""));
    EXPECT_FALSE(term_usable("dumb"));
    EXPECT_TRUE(term_usable("xterm"));
}

TEST(TerminalOptions, EscDelay) {
    EXPECT_EQ(esc_delay(nullptr), 50);
    EXPECT_EQ(esc_delay(""), 50);
    EXPECT_EQ(esc_delay("25"), 25);
    EXPECT_EQ(esc_delay("0"), 0);
    for (const char* bad : {"abc", "-5", "10ms", "99999"}) EXPECT_EQ(esc_delay(bad), 50) << bad;
}

TEST(TerminalOptions, ShorteningsOnlyForTerminalsKnownToHaveThem) {
    struct Case {
        const char *term, *tmux, *sty, *xterm_version, *vte_version;
        bool rep, ech, bce;
        bool rep_wide = false;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, "XTerm(379)", nullptr, true, true, true, true},
        {"xterm-256color", nullptr, nullptr, nullptr, "7200", true, true, true, false},
        {"xterm-256color", nullptr, nullptr, nullptr, "5202", false, false, false},  // an old VTE
        {"xterm-256color", nullptr, nullptr, nullptr, nullptr, false, false, false},  // anyone, over ssh
        {"xterm-256color", "/tmp/tmux-1000/default,1,0", nullptr, "XTerm(379)", nullptr, false, false, false},
        {"tmux-256color", nullptr, nullptr, nullptr, nullptr, true, true, true, false},  // REP of one byte only
        {"screen-256color", "/tmp/tmux-1000/default,1,0", nullptr, nullptr, nullptr, true, true, true, false},
        {"screen", nullptr, "1234.pts-0", "XTerm(379)", nullptr, false, true, false},
        {"xterm-kitty", nullptr, nullptr, nullptr, nullptr, true, true, true, true},
        {"linux", nullptr, nullptr, nullptr, nullptr, false, true, true},
        {"vt100", nullptr, nullptr, nullptr, nullptr, false, false, false},
        {"rxvt-unicode-256color", nullptr, nullptr, nullptr, nullptr, false, false, false},
        {nullptr, nullptr, nullptr, nullptr, nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        PresenterCaps k = presenter_caps(c.term, c.tmux, c.sty, c.xterm_version, c.vte_version);
        EXPECT_EQ(k.rep, c.rep) << (c.term ? c.term : "null");
        EXPECT_EQ(k.ech, c.ech) << (c.term ? c.term : "null");
        EXPECT_EQ(k.bce, c.bce) << (c.term ? c.term : "null");
        EXPECT_EQ(k.rep_wide, c.rep_wide) << (c.term ? c.term : "null");
    }
}

TEST(TerminalOptions, NoWindowTitleWhereItCouldNotBePutBack) {
    EXPECT_FALSE(presenter_caps("screen", nullptr, "1234.pts-0", nullptr, nullptr).title_stack);
    EXPECT_FALSE(presenter_caps("xterm-256color", nullptr, "1234.pts-0", nullptr, nullptr).title_stack);
    EXPECT_TRUE(presenter_caps("screen-256color", "/tmp/tmux-1000/default,1,0", nullptr, nullptr, nullptr).title_stack);
    EXPECT_TRUE(presenter_caps("xterm", nullptr, nullptr, nullptr, nullptr).title_stack);
}
