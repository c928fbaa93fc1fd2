// The real rtd in a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "pty_terminal.h"

namespace {

TEST(Rtd, ChooseATablePageAndExit) {
    PtyTerminal term(80, 25);
    term.spawn(RTD_EXE, {}, {"TERM=xterm-256color", "COLORTERM=truecolor"});
    // A frame can come in more than one read: each wait is for the last
    // text of its frame that is looked at.
    ASSERT_TRUE(term.wait_for_text("Select Table")) << term.screen_text();
    ASSERT_TRUE(term.wait_for_text("P1    Platinum:        100 Ω at 0°C   0.00385")) << term.screen_text();

    term.send("\r");
    ASSERT_TRUE(term.wait_for_text(" -200.0   18.520")) << term.screen_text();
    ASSERT_TRUE(term.wait_for([&] {
        return term.text(0, 23, 14) == "R/T Table:  P1" && term.bg(0, 24) == (Rgb{0x00, 0xAA, 0xAA});
    })) << term.screen_text();
    EXPECT_EQ(term.text(0, 1, 20), " T (°C)   R  (Ω)    ");

    term.send("\x1b[6~");  // PgDn
    ASSERT_TRUE(term.wait_for_text(" -120.0   52.110")) << term.screen_text();

    term.send("x");
    int st = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);
    EXPECT_FALSE(term.altscreen());
    EXPECT_TRUE(term.canonical_mode());
}

}  // namespace
