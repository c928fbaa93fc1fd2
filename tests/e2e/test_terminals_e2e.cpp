// The programs in the terminals people have: another locale, 24 lines, the
// modes and palette set and put back, Ctrl-C, Ctrl-Z and outside signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_terminal.h"

namespace {

using Env = std::vector<std::string>;

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

void expect_ended_clean(PtyTerminal& term) {
    int st = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_FALSE(term.altscreen());
    EXPECT_TRUE(term.cursor_visible());
    EXPECT_TRUE(term.canonical_mode());
    EXPECT_TRUE(term.echo_mode());
}

void start_watt(PtyTerminal& term, const Env& env = {"TERM=xterm-256color", "COLORTERM=truecolor"}) {
    term.spawn(WATT_EXE, {}, env);
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
    term.drain(std::chrono::milliseconds(100));
}

// The harness itself: a character that reaches it in two reads is still
// one character on its screen (libvterm alone makes two bad ones of it).
TEST(Harness, ACharacterCutBetweenReadsIsOneCharacter) {
    PtyTerminal t{80, 25};
    t.spawn("/bin/sh", {"-c", "printf 'a\\342\\226'; sleep 0.3; printf '\\221b'; exec sleep 5"}, {"LANG=C.UTF-8"});
    ASSERT_TRUE(t.wait_for_text("b")) << t.screen_text();
    EXPECT_EQ(t.screen_text().substr(0, 5), "a\u2591b") << t.screen_text();
}

TEST(Locale, LangCSendsNoUtf8AndDrawsLinesWithDecGraphics) {
    PtyTerminal term(80, 25, false);
    start_watt(term, {"TERM=xterm", "LANG=C"});
    for (unsigned char c : term.output()) ASSERT_LT(c, 0x80) << "a byte of UTF-8 or Latin-1 on the wire";
    EXPECT_EQ(term.text(0, 4, 17), "Ambient temp, °F:");          // DEC f
    EXPECT_EQ(term.text(21 + 12 * 4, 4, 10), "▒▒▒▒▒▒▒▒▒▒");       // DEC a, the shading
    term.send("\x1bOS");  // F4: the column menu, framed
    ASSERT_TRUE(term.wait_for_text(" Columns ")) << term.screen_text();
    EXPECT_EQ(term.text(29, 1, 2), "┌─");
    // no field is being edited: the cursor goes at the frame's end
    EXPECT_TRUE(term.wait_for([&] { return !term.cursor_visible(); }));
    for (unsigned char c : term.output()) ASSERT_LT(c, 0x80);
    term.send("\x1b");
    term.drain();
    term.send("\x1b[21~");
    expect_ended_clean(term);
}

TEST(Locale, ALocaleThatIsNotInstalledIsTakenAsAscii) {
    PtyTerminal term(80, 25, false);
    start_watt(term, {"TERM=xterm", "LANG=xx_XX.UTF-8"});
    for (unsigned char c : term.output()) ASSERT_LT(c, 0x80);
    EXPECT_EQ(term.text(0, 4, 17), "Ambient temp, °F:");
    term.send("\x1b[21~");
    expect_ended_clean(term);
}

TEST(Locale, LettersBeyondAsciiAreTypedAndOthersRefused) {
    PtyTerminal term(80, 25);
    start_watt(term);
    term.send("K\xc3\xbchler\r");  // into the first column's description
    ASSERT_TRUE(term.wait_for([&] { return has(term.row_text(3), "K\xc3\xbchler"); })) << term.screen_text();
    term.send("\x1b[A\xe2\x82\xac");  // back up, and a euro sign
    ASSERT_TRUE(term.wait_for([&] { return has(term.row_text(24), "Not typed"); })) << term.screen_text();
    EXPECT_TRUE(has(term.row_text(3), "K\xc3\xbchler"));
    term.send("x\r");
    ASSERT_TRUE(term.wait_for([&] { return !has(term.row_text(24), "Not typed"); }));
    EXPECT_TRUE(has(term.row_text(3), "x ")) << term.row_text(3);
    term.send("\x1b[21~");
    ASSERT_TRUE(term.wait_for_text("Changes not saved!")) << term.screen_text();
    term.send("q");
    expect_ended_clean(term);
}

TEST(ShortTerminal, WattOn24LinesKeepsEveryLineButTheLastAndTitlesTheNotice) {
    PtyTerminal term(80, 24);
    start_watt(term);
    EXPECT_TRUE(has(term.output(), "\x1b[8;25;80t")) << "asks for 25 lines first";
    EXPECT_TRUE(has(term.output(), "\x1b]2;Kavex Heater Sizer  Version 1.0\x07"));
    EXPECT_EQ(term.row_text(0).substr(9, 15), "F2:Instructions");
    EXPECT_EQ(term.row_text(21).substr(0, 31), "Steady state heat requirements:");
    EXPECT_EQ(term.bg(0, 23), (Rgb{0x00, 0xAA, 0xAA}));  // the message line
    EXPECT_FALSE(has(term.screen_text(), "Version 1.0"));
    term.send("ab\x1b[B");  // a change, then the message line speaks
    ASSERT_TRUE(term.wait_for_text("Enter the ambient")) << term.screen_text();
    EXPECT_TRUE(has(term.row_text(23), "Enter the ambient"));
    term.send("\x1b[21~");
    ASSERT_TRUE(term.wait_for_text("Changes not saved!"));
    term.send("q");
    expect_ended_clean(term);
    EXPECT_TRUE(has(term.output(), "\x1b[23;0t")) << "the user's title back";
    EXPECT_FALSE(has(term.output(), "\x1b[8;24;80t")) << "never resized, so nothing to put back";
}

TEST(ShortTerminal, NoSizeRequestInAMultiplexerAndTheSizeReportIsNoKey) {
    {
        PtyTerminal term(80, 24);
        term.honour_size_requests(true);
        term.spawn(WATT_EXE, {}, {"TERM=screen-256color", "TMUX=/tmp/tmux-0/default,1,0"});
        ASSERT_TRUE(term.wait_for_text("F2:Instructions")) << term.screen_text();
        EXPECT_FALSE(has(term.output(), "\x1b[8;")) << "a pane has the multiplexer's size";
        EXPECT_EQ(term.rows(), 24);
        term.send("\x1b[21~");
        expect_ended_clean(term);
    }
    // A terminal that refuses the request but reports its size: the report
    // ends the wait and types nothing.
    PtyTerminal term(80, 24);
    term.answer_size_reports(true);
    start_watt(term);
    EXPECT_TRUE(has(term.output(), "\x1b[8;25;80t\x1b[18t"));
    term.send("\x1b[B");
    ASSERT_TRUE(term.wait_for_text("Enter the ambient")) << term.screen_text();
    EXPECT_FALSE(has(term.screen_text(), "8;24;80t"));
    term.send("\x1b[21~");
    expect_ended_clean(term);
}

TEST(ShortTerminal, RtdOn24LinesDropsTheEmptyRowBetweenTheBlocks) {
    PtyTerminal term(80, 24);
    term.spawn(RTD_EXE, {}, {"TERM=xterm-256color"});
    ASSERT_TRUE(term.wait_for_text("Select Table")) << term.screen_text();
    // The chooser lies over the empty row: its rows all stay, the page's last goes.
    EXPECT_TRUE(term.wait_for_text("P1    Platinum:")) << term.screen_text();
    EXPECT_TRUE(term.wait_for([&] { return has(term.row_text(23), "Move cursor to table"); })) << term.screen_text();
    term.send("\r");
    ASSERT_TRUE(term.wait_for_text(" -200.0   18.520")) << term.screen_text();
    // The frame may arrive in more than one read: wait for its last line.
    ASSERT_TRUE(term.wait_for([&] { return term.text(0, 22, 14) == "R/T Table:  P1"; })) << term.screen_text();
    EXPECT_EQ(term.text(0, 2, 7), " -200.0");
    EXPECT_EQ(term.text(0, 11, 7), " -191.0");
    EXPECT_EQ(term.text(0, 12, 7), " -190.0");  // the second block follows at once
    EXPECT_EQ(term.text(0, 21, 7), " -181.0");
    EXPECT_EQ(term.text(0, 22, 14), "R/T Table:  P1");
    EXPECT_TRUE(term.wait_for([&] { return has(term.row_text(23), "Press the highlighted letter"); }));
    EXPECT_TRUE(has(term.output(), "\x1b]2;Kavex Ohmtable version 1.0\x07"));
    // The help window reaches the page's last row: the status line goes
    // instead, and the window keeps its frame and contact line.
    term.send("h");
    ASSERT_TRUE(term.wait_for([&] {
        return has(term.row_text(22), "Tel. (555) 014-2200") && has(term.row_text(23), "Choose topic at left");
    })) << term.screen_text();
    EXPECT_EQ(term.text(15, 22, 1), "└");
    term.send("\x1b");
    ASSERT_TRUE(term.wait_for([&] { return term.text(0, 22, 14) == "R/T Table:  P1"; })) << term.screen_text();
    term.send("x");
    expect_ended_clean(term);
}

TEST(ShortTerminal, ATerminalThatTakesTheSizeRequestShowsAllAndIsPutBack) {
    PtyTerminal term(80, 24);
    term.honour_size_requests(true);
    start_watt(term);
    ASSERT_TRUE(term.wait_for_text("Kavex Heater Sizer  Version 1.0")) << term.screen_text();
    EXPECT_EQ(term.rows(), 25);
    EXPECT_FALSE(has(term.output(), "\x1b]2;"));
    term.send("\x1b[21~");
    expect_ended_clean(term);
    EXPECT_EQ(term.rows(), 24);
}

TEST(ShortTerminal, BelowThatTheNoticeSaysHowAndEscLeaves) {
    PtyTerminal term(80, 23);
    term.spawn(WATT_EXE, {}, {"TERM=xterm-256color"});
    ASSERT_TRUE(term.wait_for_text("need 80x24")) << term.screen_text();
    EXPECT_TRUE(term.wait_for_text("tmux")) << term.screen_text();
    term.send("\x1b");
    expect_ended_clean(term);
}

TEST(Modes, KeypadAndMetaOnAtStartAndBackAtExit) {
    PtyTerminal term(80, 25);
    start_watt(term);
    const std::string& out = term.output();
    EXPECT_TRUE(has(out, "\x1b[?1h\x1b=")) << "application keypad";
    EXPECT_TRUE(has(out, "\x1b[?1036s\x1b[?1036h")) << "Alt as Esc, the old setting saved";
    term.send("\x1b[3~");  // st's Delete in application mode: not F1, nothing at all here
    term.drain();
    EXPECT_FALSE(has(term.screen_text(), "Instructions for"));
    term.send("\x1b[21~");
    expect_ended_clean(term);
    size_t end = out.rfind("\x1b[?1036h");
    EXPECT_NE(out.find("\x1b[?1l\x1b>", end), std::string::npos);
    EXPECT_NE(out.find("\x1b[?1036r", end), std::string::npos);
    EXPECT_NE(out.find("\x1b[2J\x1b[999;1H", end), std::string::npos) << "clean without an alternate screen";
}

TEST(Palette, SetWhereTheTerminalAnswersAndPutBackOnEveryWayOut) {
    for (bool by_signal : {false, true}) {
        PtyTerminal term(80, 25);
        term.answer_palette_queries(true);
        start_watt(term, {"TERM=xterm"});
        ASSERT_TRUE(term.wait_for([&] { return has(term.output(), "\x1b]4;4;rgb:00/00/aa\x07"); }))
            << testing::PrintToString(term.output());
        if (by_signal) {
            term.signal(SIGTERM);
            ASSERT_NE(term.wait_exit(), -1);
        } else {
            term.send("\x1b[21~");
            expect_ended_clean(term);
        }
        // mlterm takes a 1049l after palette sequences for part of them:
        // the alternate screen goes first, then the user's own colours,
        // each as the terminal told it, come back.
        const std::string& out = term.output();
        size_t left = out.rfind("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos);
        EXPECT_GT(left, out.rfind("\x1b]4;15;rgb:ff/ff/ff\x07"));
        for (int i = 0; i < 16; ++i)
            EXPECT_NE(out.find("\x1b]4;" + std::to_string(i) + ";" + PtyTerminal::palette_colour(i) + "\x07", left),
                      std::string::npos)
                << i;
        EXPECT_FALSE(has(out, "\x1b]104")) << "nothing reset that can be set back";
    }
    PtyTerminal quiet(80, 25);
    start_watt(quiet, {"TERM=xterm"});
    EXPECT_TRUE(has(quiet.output(), "\x1b]4;1;?\x07"));
    EXPECT_FALSE(has(quiet.output(), "\x1b]4;4;rgb")) << "no answer: the palette stays the user's";
    quiet.send("\x1b[21~");
    expect_ended_clean(quiet);
    EXPECT_FALSE(has(quiet.output(), "\x1b]104"));
}

// The title page's pulse sets the one entry the terminal told; leaving the
// page (by a key, then the way out) or a signal during it puts it back.
TEST(Palette, ThePulseSetsTheToldEntryAndItComesBack) {
    const std::string told = "\x1b]4;1;" + PtyTerminal::palette_colour(1) + "\x07";
    for (bool by_signal : {false, true}) {
        PtyTerminal term(80, 25);
        term.answer_palette_queries(true);
        term.spawn(WATT_EXE, {}, {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8", "KAVEX_NO_TITLE=0"});
        ASSERT_TRUE(term.wait_for([&] { return has(term.output(), "\x1b]4;1;rgb:f6/a1/00\x07"); },
                                  std::chrono::seconds(20)))
            << testing::PrintToString(term.output());
        EXPECT_FALSE(has(term.output(), "\x1b]4;4;rgb:00/00/aa")) << "the text palette set in truecolor";
        if (by_signal) {
            term.signal(SIGTERM);
            ASSERT_NE(term.wait_exit(), -1);
        } else {
            size_t pulsed = term.output().rfind("\x1b]4;1;rgb:");
            term.send("q");
            ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
            EXPECT_NE(term.output().find(told, pulsed), std::string::npos) << "the worksheet in the pulse's colour";
            term.send("\x1b[21~");
            expect_ended_clean(term);
        }
        const std::string& out = term.output();
        size_t left = out.rfind("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos);
        EXPECT_NE(out.find(told, left), std::string::npos) << testing::PrintToString(out.substr(left));
        EXPECT_FALSE(has(out.substr(left), "\x1b]4;1;rgb:f")) << "a pulse step after the way back";
    }
}

TEST(CtrlC, EndsAtOnceWithoutChangesAndAsksWithThem) {
    PtyTerminal term(80, 25);
    start_watt(term);
    term.send("\x03");
    expect_ended_clean(term);

    PtyTerminal changed(80, 25);
    start_watt(changed);
    changed.send("ab\x1b[B");
    ASSERT_TRUE(changed.wait_for_text("Enter the ambient"));
    changed.send("\x03");
    ASSERT_TRUE(changed.wait_for_text("Changes not saved!")) << changed.screen_text();
    EXPECT_TRUE(changed.altscreen());
    changed.send("q");
    expect_ended_clean(changed);
}

TEST(CtrlZ, RefusedWhereNoShellCouldResume) {
    PtyTerminal term(80, 25);  // the program leads its own session, as in a tmux pane
    start_watt(term);
    term.send("\x1a");
    ASSERT_TRUE(term.wait_for_text("not suspended")) << term.screen_text();
    EXPECT_TRUE(term.altscreen());
    EXPECT_FALSE(term.canonical_mode());
    term.send("\x1b[B");  // the next key clears the note and works
    ASSERT_TRUE(term.wait_for([&] { return !has(term.screen_text(), "not suspended"); }));
    EXPECT_EQ(term.bg(21, 4), (Rgb{0xAA, 0x00, 0x00}));
    term.send("\x1b[21~");
    expect_ended_clean(term);
}

// What /proc/pid/stat tells after the command name, which may hold anything:
// the state letter (S sleeping, T stopped, '?' gone) and the parent.
struct ProcStat {
    char state = '?';
    int parent = 0;
};
ProcStat proc_stat(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    std::getline(stat, line);
    ProcStat st;
    const size_t close = line.rfind(')');
    if (close != std::string::npos) std::sscanf(line.c_str() + close + 1, " %c %d", &st.state, &st.parent);
    return st;
}
char state_of(pid_t pid) { return proc_stat(std::to_string(pid)).state; }

// The process whose parent is pid, or 0.
pid_t child_of(pid_t pid) {
    for (int tries = 0; tries < 100; ++tries) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") == std::string::npos && proc_stat(name).parent == pid)
                return static_cast<pid_t>(std::stoi(name));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Stopped from outside while it waits for a key (by a stop it handles, and
// by one it cannot), then sent on in the background by a shell: it waits
// there, not stopped again at once or ended by a read of a terminal that is
// not its own, and draws nothing over the shell.
TEST(Suspend, StoppedWhileWaitingAndSentToTheBackgroundItWaits) {
    for (int sig : {SIGTSTP, SIGSTOP}) {
        SCOPED_TRACE(sig == SIGTSTP ? "SIGTSTP" : "SIGSTOP");
        PtyTerminal term(80, 25);
        const std::string run = "set -m; '" + std::string(WATT_EXE) + "' --no-title; bg; wait";
        term.spawn("/bin/bash", {"-c", run}, {"TERM=xterm-256color"});
        ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
        term.drain(std::chrono::milliseconds(100));
        const pid_t watt = child_of(term.pid());
        ASSERT_GT(watt, 0);
        ASSERT_EQ(kill(watt, sig), 0);
        ASSERT_TRUE(term.wait_for([&] { return has(term.output(), "Stopped"); })) << term.screen_text();
        const size_t stopped = term.output().find("Stopped");
        ASSERT_TRUE(term.wait_for([&] { return state_of(watt) != 'T'; })) << "never sent on";
        term.drain(std::chrono::milliseconds(300));
        EXPECT_EQ(state_of(watt), 'S') << "stopped again or ended in the background";
        EXPECT_EQ(term.output().find("Column:", stopped), std::string::npos) << "the worksheet drawn over the shell";
        kill(watt, SIGKILL);
        term.wait_exit();
    }
}

// Ctrl-Z, bg, fg at an interactive shell: the fg typed stops the job in the
// background as it reads, and the resume that fg sends draws the worksheet
// again at once, with no key needed.
TEST(Suspend, BackgroundedAndBroughtBackItDrawsAtOnce) {
    PtyTerminal term(80, 25);
    term.spawn("/bin/bash", {"--norc", "--noprofile", "-i"}, {"TERM=xterm-256color", "PS1=$ "});
    ASSERT_TRUE(term.wait_for_text("$")) << term.screen_text();
    term.send("'" + std::string(WATT_EXE) + "' --no-title\r");
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
    term.drain(std::chrono::milliseconds(100));
    term.send("\x1a");
    ASSERT_TRUE(term.wait_for_text("Stopped")) << term.screen_text();
    term.drain(std::chrono::milliseconds(100));
    term.send("bg\r");
    ASSERT_TRUE(term.wait_for([&] { return has(term.screen_text(), "--no-title &"); })) << term.screen_text();
    term.drain(std::chrono::milliseconds(200));
    term.send("fg\r");
    EXPECT_TRUE(term.wait_for_text("Column:", std::chrono::seconds(3))) << term.screen_text();
    term.send("\x1b[21~");  // F10
    ASSERT_TRUE(term.wait_for([&] { return !has(term.screen_text(), "Column:"); })) << term.screen_text();
    term.send("exit\r");
    term.wait_exit();
}

TEST(Signals, SigtermGoesThroughTheHandlerInstalledBefore) {
    PtyTerminal term(80, 25);
    term.spawn(HANDLER_CHILD_EXE, {}, {"TERM=xterm"});
    ASSERT_TRUE(term.wait_for_text("Ready")) << term.screen_text();
    term.signal(SIGTERM);
    int st = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 7);
    EXPECT_TRUE(has(term.screen_text(), "earlier handler ran")) << term.screen_text();
    EXPECT_FALSE(term.altscreen());
    EXPECT_TRUE(term.canonical_mode());
}

TEST(Monochrome, TheCellCursorShows) {
    PtyTerminal term(80, 25);
    start_watt(term, {"TERM=xterm-256color", "NO_COLOR=1"});
    EXPECT_NE(term.reverse(21, 3), term.reverse(33, 3)) << "the bar and the cell next to it look alike";
    term.send("\x1b[B");
    ASSERT_TRUE(term.wait_for([&] { return term.reverse(21, 4) != term.reverse(33, 4); }));
    EXPECT_EQ(term.reverse(21, 3), term.reverse(33, 3));
    // On the shading of an unused cell, which reverse video alone does not
    // tell apart (the DEC set's shading is a checkerboard), the bar is blank.
    for (bool utf8 : {true, false}) {
        PtyTerminal shaded(80, 25, utf8);
        start_watt(shaded, {"TERM=xterm", "NO_COLOR=1", utf8 ? "LANG=C.UTF-8" : "LANG=C"});
        const std::string shade = utf8 ? "░░░░░░░░░░" : "▒▒▒▒▒▒▒▒▒▒";
        ASSERT_EQ(shaded.text(69, 4, 10), shade);
        shaded.send("\x1b[C\x1b[C\x1b[C\x1b[C\x1b[B");  // the process column's ambient temperature: not used
        ASSERT_TRUE(shaded.wait_for([&] { return shaded.text(69, 4, 10) == std::string(10, ' '); }))
            << shaded.screen_text();
        EXPECT_NE(shaded.reverse(69, 4), shaded.reverse(69, 5));
        shaded.send("\x1b[A");
        ASSERT_TRUE(shaded.wait_for([&] { return shaded.text(69, 4, 10) == shade; })) << shaded.screen_text();
        shaded.send("\x1b[21~");
        expect_ended_clean(shaded);
    }
}

}  // namespace

namespace {

// Every cell's text and colours, for comparing two terminals.
std::string cells(const PtyTerminal& t) {
    std::string s;
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < 80; ++c) {
            Rgb f = t.fg(c, r), b = t.bg(c, r);
            s += t.text(c, r, 1) + char(f.r) + char(f.g) + char(f.b) + char(b.r) + char(b.g) + char(b.b) +
                 char(t.reverse(c, r));
        }
    return s;
}

}  // namespace

TEST(Terminals, AnXtermGetsFewerBytesAndTheSameScreen) {
    std::string shown[2];
    size_t bytes[2];
    for (int xterm = 0; xterm < 2; ++xterm) {
        PtyTerminal term(80, 25);
        Env env{"TERM=xterm-256color", "COLORTERM=truecolor", "XTERM_VERSION=", "VTE_VERSION=", "TMUX=", "STY="};
        if (xterm) env.push_back("XTERM_VERSION=XTerm(379)");
        start_watt(term, env);
        term.send("\x1b[B\x1b[C\x1b[C");
        term.drain();
        term.send("\x1bOS");  // F4: the column menu over the worksheet
        ASSERT_TRUE(term.wait_for_text(" Columns ")) << term.screen_text();
        term.drain();
        shown[xterm] = cells(term);
        bytes[xterm] = term.output().size();
        term.send("\x1b");
        term.drain();
        term.send("\x1b[21~");
        expect_ended_clean(term);
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_LT(bytes[1], bytes[0]);
}

TEST(Terminals, OverSshAnXtermIsAskedAndGetsTheShorteningsItsAnswerProves) {
    // No variable tells: TERM alone, as ssh passes it on.
    struct Run {
        const char *name, *secondary;
    };
    const Run runs[] = {{nullptr, nullptr}, {"WezTerm 20230712", "1;277;0"}, {"XTerm(379)", "41;379;0"}};
    std::string shown[3];
    size_t bytes[3];
    for (int i = 0; i < 3; ++i) {
        PtyTerminal term(80, 25);
        if (runs[i].name) term.answer_identity(runs[i].name, runs[i].secondary);
        start_watt(term, {"TERM=xterm-256color", "COLORTERM=truecolor"});
        EXPECT_TRUE(has(term.output(), "\x1b[>q\x1b[>c\x1b[c"));
        term.send("\x1b[B\x1b[C\x1b[C");
        term.drain();
        term.send("\x1bOS");
        ASSERT_TRUE(term.wait_for_text(" Columns ")) << term.screen_text();
        term.drain();
        shown[i] = cells(term);
        bytes[i] = term.output().size();
        term.send("\x1b");
        term.drain();
        term.send("\x1b[21~");
        expect_ended_clean(term);
    }
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], shown[2]);
    EXPECT_EQ(bytes[1], bytes[0]) << "an answer that proves nothing grants nothing";
    EXPECT_LT(bytes[2], bytes[0]);

    // Inside a multiplexer nothing is asked: it might show the query.
    PtyTerminal term(80, 25);
    start_watt(term, {"TERM=xterm-256color", "TMUX=/tmp/tmux-0/default,1,0"});
    EXPECT_FALSE(has(term.output(), "\x1b[>q"));
    term.send("\x1b[21~");
    expect_ended_clean(term);
}
