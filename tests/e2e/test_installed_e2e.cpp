// The programs of an installed tree (KAVEX_INSTALLED names its prefix), run
// from the root directory with nothing useful on PATH: they find their data
// and sample files through where they are installed. Skipped when no tree
// is named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pty_terminal.h"

namespace fs = std::filesystem;

namespace {

struct Installed : ::testing::Test {
    fs::path prefix, back;
    PtyTerminal term{80, 25};

    void SetUp() override {
        const char* p = std::getenv("KAVEX_INSTALLED");
        if (!p || !*p) GTEST_SKIP() << "KAVEX_INSTALLED not set";
        prefix = p;
        back = fs::current_path();
        fs::current_path("/");  // the child starts here
    }
    void TearDown() override {
        if (!back.empty()) fs::current_path(back);
    }
    void spawn(const char* program, const std::vector<std::string>& args = {}) {
        term.spawn((prefix / "bin" / program).string(), args, {"TERM=xterm-256color", "PATH=/nonexistent"});
    }
    void expect_clean_exit() {
        int st = term.wait_exit();
        ASSERT_TRUE(WIFEXITED(st)) << st;
        EXPECT_EQ(WEXITSTATUS(st), 0);
    }
};

TEST_F(Installed, RtdShowsTheCatalogue) {
    spawn("rtd");
    ASSERT_TRUE(term.wait_for_text("Select Table")) << term.screen_text();
    EXPECT_TRUE(term.wait_for_text("P1    Platinum:")) << term.screen_text();  // the frame may come in two reads
    term.send("\r");
    ASSERT_TRUE(term.wait_for_text("R/T Table:  P1")) << term.screen_text();
    term.send("x");
    expect_clean_exit();
}

TEST_F(Installed, WattOpensASampleByItsBareName) {
    spawn("watt", {"PLATEN.WAT"});
    ASSERT_TRUE(term.wait_for_text("PLATEN.WAT")) << term.screen_text();
    EXPECT_EQ(term.screen_text().find("Cannot open"), std::string::npos) << term.screen_text();
    term.send("\x1b[21~");  // F10, nothing changed
    expect_clean_exit();
}

}  // namespace
