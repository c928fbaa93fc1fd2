// The real watt in a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pty_terminal.h"

namespace {

// Colours are compared exactly, as the red, green and blue a cell has on the emulated screen, so a
// near shade fails a test.
const Rgb BLUE{0x00, 0x00, 0xAA}, RED{0xAA, 0x00, 0x00}, CYAN{0x00, 0xAA, 0xAA}, LIGHT_GREY{0xAA, 0xAA, 0xAA},
    LIGHT_RED{0xFF, 0x55, 0x55};

const std::vector<std::string> TRUECOLOR_ENV = {"TERM=xterm-256color", "COLORTERM=truecolor"};

// Gives a test its own 80 by 25 terminal but starts nothing in it. The test calls start() for the
// worksheet, or term.spawn() when it needs the title page or other arguments.
struct Watt : ::testing::Test {
    PtyTerminal term{80, 25};

    // Returns once the worksheet stands. "Column:" can arrive before the rest of the frame, so the
    // drain takes in what follows before a test reads single cells. The ASSERT needs a void
    // function and leaves only this one, not the calling test.
    void start(const std::vector<std::string>& env = TRUECOLOR_ENV, const std::vector<std::string>& args = {}) {
        term.spawn(WATT_EXE, args, env);
        ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
        term.drain(std::chrono::milliseconds(100));
    }

    // Call it after wait_exit(), when the program has had its chance to put back the screen, the
    // cursor and the line modes. EXPECT lets one run report several that were left changed.
    void expect_restored() {
        EXPECT_FALSE(term.altscreen());
        EXPECT_TRUE(term.cursor_visible());
        EXPECT_TRUE(term.canonical_mode());
        EXPECT_TRUE(term.echo_mode());
    }
};

TEST_F(Watt, StartScreenTextAndColours) {
    start();
    EXPECT_TRUE(term.altscreen());
    // The string is 80 characters, the full width of the row. F2 starts at column 9, so column 10
    // below is part of a key name and column 14 part of "Instructions".
    EXPECT_EQ(term.row_text(0),
              "         F2:Instructions F3:File F4:Columns F5:Print F6:Units F7:Heater F10:Exit");
    EXPECT_EQ(term.row_text(2).substr(21, 10), "  Warmup  ");
    // The length counts cells, not bytes: the degree sign is two bytes in UTF-8 but one of the 17
    // cells.
    EXPECT_EQ(term.text(0, 4, 17), "Ambient temp, °F:");
    // Labels take the first 21 cells and the worksheet columns follow 12 apart, so the fifth
    // starts at 21 + 12 * 4 = 69.
    EXPECT_EQ(term.text(21 + 12 * 4, 4, 10), "░░░░░░░░░░");  // process: no ambient
    EXPECT_EQ(term.row_text(21).substr(0, 31), "Steady state heat requirements:");
    EXPECT_EQ(term.row_text(22).substr(67, 12), "  NONAME.WAT");

    // Line 1: blue on light grey, the key names red.
    EXPECT_EQ(term.bg(0, 0), LIGHT_GREY);
    EXPECT_EQ(term.fg(14, 0), BLUE);
    EXPECT_EQ(term.fg(10, 0), RED);
    // Lines 22 and 23: the same, the value fields red.
    EXPECT_EQ(term.bg(0, 21), LIGHT_GREY);
    EXPECT_EQ(term.fg(0, 21), BLUE);
    // The label checked above fills cells 0 to 30 of this row, so cell 32 already belongs to the
    // value.
    EXPECT_EQ(term.fg(32, 21), RED);
    EXPECT_EQ(term.fg(36, 22), RED);
    // Lines 24 and 25: blue on cyan.
    for (int row : {23, 24}) {
        EXPECT_EQ(term.bg(0, row), CYAN);
        // The last cell is checked too, so a bar that stops where its text ends fails.
        EXPECT_EQ(term.bg(79, row), CYAN);
    }
    EXPECT_EQ(term.fg(55, 24), BLUE);
    // The work area: the cursor's label light red on blue, its cell light grey on red.
    EXPECT_EQ(term.fg(0, 3), LIGHT_RED);
    EXPECT_EQ(term.bg(0, 3), BLUE);
    EXPECT_EQ(term.bg(21, 3), RED);
    EXPECT_EQ(term.fg(0, 4), LIGHT_GREY);
    EXPECT_EQ(term.bg(0, 4), BLUE);
}

// Esc is also the first byte of the arrow sequences, so the program must tell a lone one from the
// start of a sequence.
TEST_F(Watt, LoneEscIsAKeyAndArrowsMove) {
    start();
    // Esc abandons the description being typed.
    term.send("ab");
    ASSERT_TRUE(term.wait_for([&] { return term.text(21, 3, 2) == "ab"; })) << term.screen_text();
    term.send("\x1b");
    // Waiting here keeps the Esc apart from the Down sent next; sent together, their bytes would
    // no longer test a lone key.
    ASSERT_TRUE(term.wait_for([&] { return term.text(21, 3, 2) == "  "; })) << term.screen_text();
    EXPECT_EQ(term.bg(21, 3), RED);  // same cell again

    term.send("\x1b[B");  // Down
    ASSERT_TRUE(term.wait_for([&] { return term.bg(21, 4) == RED; })) << term.screen_text();
    EXPECT_EQ(term.bg(21, 3), BLUE);
    EXPECT_TRUE(term.wait_for_text("Enter the ambient (surrounding) temperature"));
    term.send("\x1bOC");  // Right, application cursor form
    // One column to the right is 21 + 12 = 33.
    ASSERT_TRUE(term.wait_for([&] { return term.bg(33, 4) == RED; }));
    // An arrow taken as Esc plus plain characters would leave "[B" typed in a cell.
    EXPECT_EQ(term.screen_text().find("[B"), std::string::npos);
}

TEST_F(Watt, F10EndsAndRestoresTheTerminal) {
    start();
    // This is the xterm sequence for F10.
    term.send("\x1b[21~");
    int st = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
    expect_restored();
}

TEST_F(Watt, ResizeTooSmallAndBack) {
    start();
    term.resize(60, 20);
    ASSERT_TRUE(term.wait_for([&] {
        const std::string s = term.screen_text();
        // Both conditions are needed: a screen just cleared has no "Column:" either, but does not
        // yet name the 80 columns required.
        return s.find("Column:") == std::string::npos && s.find("80") != std::string::npos;
    })) << term.screen_text();
    term.resize(80, 25);
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
    term.drain();
    EXPECT_EQ(term.row_text(2).substr(21, 10), "  Warmup  ");
    EXPECT_EQ(term.bg(0, 24), CYAN);

    // A larger terminal shows the whole screen at its top left.
    term.resize(100, 30);
    // The text looked for is already on the screen from the smaller size, so waiting for it would
    // prove nothing; the drain lets the redraw arrive first.
    term.drain();
    EXPECT_EQ(term.row_text(21).substr(0, 31), "Steady state heat requirements:");
}

TEST_F(Watt, ResizeInTheInstructionsComesBackToTheSamePage) {
    start();
    term.send("\x1bOQ");  // F2
    ASSERT_TRUE(term.wait_for_text(" Instructions ")) << term.screen_text();
    term.send("\x1b[6~\x1b[6~");  // PgDn twice
    // The word alone does not end the wait. Its cell must also have another background than row 2,
    // which shows that the keys have moved the highlight.
    ASSERT_TRUE(term.wait_for([&] { return term.text(1, 4, 13) == "File         " && term.bg(1, 4) != term.bg(1, 2); }))
        << term.screen_text();
    term.drain();
    // Taken after the drain, so that a half-drawn page does not become the text compared at the
    // end.
    const std::string page = term.screen_text();
    term.resize(60, 20);
    // The title has to go first, or the wait after the next resize could be met by the old screen.
    ASSERT_TRUE(term.wait_for([&] { return term.screen_text().find(" Instructions ") == std::string::npos; }))
        << term.screen_text();
    term.resize(80, 25);
    ASSERT_TRUE(term.wait_for_text(" Instructions ")) << term.screen_text();
    term.drain();
    EXPECT_EQ(term.screen_text(), page);
}

// The heat-up curve of the F7 window as the terminal can show it: a chart
// in half blocks where the locale is UTF-8 and there is colour, else a
// table; a key takes it away and Esc leaves the window, the worksheet as
// it was.
TEST_F(Watt, HeatUpCurveInHalfBlocksOrAsATable) {
    // The first case has what a chart needs; the second takes away the UTF-8 locale, the third the
    // colour, and either must be enough to give the table.
    struct Case {
        std::vector<std::string> env;
        bool chart;
    } cases[] = {
        {TRUECOLOR_ENV, true},
        {{"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C"}, false},
        {{"TERM=xterm-256color", "NO_COLOR=1"}, false},
    };
    const std::string sample = std::string(KAVEX_SOURCE_SAMPLES) + "/REFLOW.WAT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.back());
        // A new terminal for each case, since the environment is fixed when the program is
        // spawned.
        PtyTerminal t{80, 25};
        t.spawn(WATT_EXE, {sample}, c.env);
        ASSERT_TRUE(t.wait_for_text("Column:")) << t.screen_text();
        t.send("\x1b[B");  // off the description row
        t.drain();
        // Taken after the Down, so the cursor row and its help text match what must be there when
        // the window closes.
        const std::string before = t.screen_text();
        t.send("\x1b[18~");  // F7
        ASSERT_TRUE(t.wait_for_text("Heater rating, watts:")) << t.screen_text();
        // Seven Downs and Enter. The count follows the order of the entries in the F7 window, so
        // an entry added above the curve changes it.
        t.send("\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B\r");  // to the curve
        if (c.chart) {
            ASSERT_TRUE(t.wait_for_text("Heat-up of REFLOW.WAT with")) << t.screen_text();
            EXPECT_TRUE(t.wait_for_text("Final 450 F")) << t.screen_text();
            EXPECT_TRUE(t.wait_for_text("\u2580")) << t.screen_text();
        } else {
            ASSERT_TRUE(t.wait_for_text("Final temperature: 450")) << t.screen_text();
            // The table's text alone would not rule out a chart drawn beside it.
            EXPECT_EQ(t.screen_text().find("\u2580"), std::string::npos);
        }
        t.send("x");
        // One frame can arrive in two reads: wait for the window itself, not
        // only for the curve to be gone.
        ASSERT_TRUE(t.wait_for([&] {
            const std::string s = t.screen_text();
            return s.find("Heat-up of") == std::string::npos && s.find("Final temperature:") == std::string::npos &&
                   s.find("Heater rating, watts:") != std::string::npos;
        })) << t.screen_text();
        t.send("\x1b");
        ASSERT_TRUE(t.wait_for([&] { return t.screen_text().find("Heater rating") == std::string::npos; }))
            << t.screen_text();
        t.drain();
        EXPECT_EQ(t.screen_text(), before);
    }
}

TEST_F(Watt, SigtermRestoresTheTerminal) {
    start();
    term.signal(SIGTERM);
    int st = term.wait_exit();
    // Either a normal exit or an end by the signal will do; what counts is the state of the
    // terminal checked next.
    ASSERT_NE(st, -1);
    expect_restored();
}

TEST_F(Watt, MonochromeByNoColor) {
    start({"TERM=xterm-256color", "NO_COLOR=1"});
    // The work area is reverse video; the colours stay the terminal's own.
    EXPECT_TRUE(term.bg(30, 10) == LIGHT_GREY || term.fg(30, 10) != term.bg(30, 10));
    // With the colours on, this cell is cyan, as the start screen test checks.
    EXPECT_NE(term.bg(0, 23), CYAN);
}

TEST(WattCommandLine, RefusesWithoutATerminal) {
    // With the three standard streams on /dev/null the program has no terminal to draw on, and
    // must end with status 1 instead of waiting for a key.
    std::string cmd = std::string(WATT_EXE) + " </dev/null >/dev/null 2>/dev/null";
    int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1);

    PtyTerminal term(80, 25);
    // Here there is a real terminal, but its type cannot do full-screen work; the refusal has the
    // same status.
    term.spawn(WATT_EXE, {}, {"TERM=dumb"});
    int st2 = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(st2));
    EXPECT_EQ(WEXITSTATUS(st2), 1);
}

TEST(WattCommandLine, HelpAndVersion) {
    for (const char* flag : {"--help", "--version"}) {
        // Input is not a terminal and output is a pipe, so status 0 shows that these options are
        // answered without needing a screen.
        std::string cmd = std::string(WATT_EXE) + " " + flag + " </dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[256] = {};
        // Reading one byte less than the zeroed buffer holds keeps a terminating zero for the
        // std::string below. "watt" must therefore come within the first 255 bytes.
        size_t n = fread(buf, 1, sizeof buf - 1, p);
        int st = pclose(p);
        EXPECT_GT(n, 0u) << flag;
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), 0) << flag;
        EXPECT_NE(std::string(buf).find("watt"), std::string::npos) << flag;
    }
}

}  // namespace

TEST_F(Watt, TitlePageInHalfBlocksThenTheWorksheetAtAKey) {
    // start() would not do here: it waits for "Column:", which comes only after a key has left the
    // title page.
    term.spawn(WATT_EXE, {}, {"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=C.UTF-8", "KAVEX_NO_TITLE=0"});
    // no graphics among the answers here: half blocks
    ASSERT_TRUE(term.wait_for([&] { return term.screen_text().find("\xE2\x96\x80") != std::string::npos; }))
        << term.screen_text();
    EXPECT_EQ(term.screen_text().find("Column:"), std::string::npos);
    term.send("q");
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
}

TEST(WattTitle, AKeyTypedAheadIsTakenBeforeAnImageIsMade) {
    // Typed before the program starts (Ctrl-C would be the tty's signal then).
    for (const char* key : {"q", "\x1b"}) {
        PtyTerminal term(80, 25);
        term.spawn(WATT_EXE, {}, {"TERM=mlterm", "LANG=C.UTF-8", "KAVEX_NO_TITLE=0"});  // sixel by its name
        // Sent at once, with no wait for the page. Esc is the harder key, as a terminal's answers
        // to queries begin with the same byte.
        term.send(key);
        ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
        // Looks in the raw output for the start of a sixel image, because the text of the screen
        // would not show one.
        EXPECT_EQ(term.output().find("\x1bP0;1;0q"), std::string::npos) << "an image made for nothing";
        term.send("\x1b[21~");
        term.wait_exit();
    }
}

TEST_F(Watt, ASixteenColourTerminalHasTheTextPaletteBeforeTheTitlePage) {
    // Set before the spawn, so that a query sent at startup already finds an answer.
    term.answer_palette_queries(true);
    term.spawn(WATT_EXE, {}, {"TERM=xterm", "LANG=C.UTF-8", "KAVEX_NO_TITLE=0"});
    ASSERT_TRUE(term.wait_for([&] { return term.screen_text().find("\xE2\x96\x80") != std::string::npos; }))
        << term.screen_text();
    const std::string& out = term.output();
    // The first string sets palette entry 4 to 00/00/aa, the BLUE of these tests. The second is
    // the two bytes shared by the block characters; the wait above ensures that one is there.
    size_t palette = out.find("\x1b]4;4;rgb:00/00/aa\x07"), page = out.find("\xE2\x96");
    ASSERT_NE(palette, std::string::npos) << "no key pressed yet";
    EXPECT_LT(palette, page);
    term.send("q");
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
}

TEST(WattTitle, AMultiplexerGetsNoQueryItWouldShowAsATitle) {
    // The first four entries each mark a multiplexer; the last is the control, where the query
    // must be sent.
    for (const char* mux : {"TMUX=/tmp/tmux-0/default,1,0", "STY=1234.pts-0.host", "TERM=screen", "TERM=tmux-256color",
                            "TMUX="}) {
        PtyTerminal term(80, 25);
        // The entry under test comes last, so a TERM among them follows the xterm one and is meant
        // to replace it.
        term.spawn(WATT_EXE, {}, {"TERM=xterm-256color", "LANG=C.UTF-8", "KAVEX_NO_TITLE=0", mux});
        ASSERT_TRUE(term.wait_for([&] { return term.screen_text().find("\xE2\x96\x80") != std::string::npos; }))
            << mux << "\n" << term.screen_text();
        bool plain = std::string(mux) == "TMUX=";
        // The sequence opens a kitty graphics command. Comparing with plain checks both ways:
        // present for the control, absent for the others.
        EXPECT_EQ(term.output().find("\x1b_G") != std::string::npos, plain) << mux;
        EXPECT_EQ(term.screen_text().find("Gi=31"), std::string::npos) << mux;  // what a terminal gets is consumed
        term.send("q");
        ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
    }
}

TEST_F(Watt, TextTitleInANonUtf8Locale) {
    term.spawn(WATT_EXE, {}, {"TERM=xterm-256color", "LANG=C", "LC_ALL=", "KAVEX_NO_TITLE=0"});
    ASSERT_TRUE(term.wait_for_text(" Kavex ")) << term.screen_text();
    EXPECT_TRUE(term.wait_for_text(" Press a key "));
    // The cursor may be hidden after the text is drawn, so its state is read only once the output
    // has settled.
    term.drain(std::chrono::milliseconds(100));
    EXPECT_FALSE(term.cursor_visible()) << "the cursor of a page that has no field";
    term.send("q");
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
}

TEST_F(Watt, NoTitleOptionStartsAtTheWorksheet) {
    // The option must win over the environment entry that brings up the title page in the tests
    // above; no key is sent, so a title page would let the wait fail.
    term.spawn(WATT_EXE, {"--no-title"}, {"TERM=xterm-256color", "LANG=C", "KAVEX_NO_TITLE=0"});
    ASSERT_TRUE(term.wait_for_text("Column:")) << term.screen_text();
}
