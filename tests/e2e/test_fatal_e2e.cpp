// Fatal start-up errors in a real terminal: the status, the message left
// behind, and no endless wait when the terminal goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <string>

#include "pty_terminal.h"

namespace fs = std::filesystem;

namespace {

// The program copied alone into an empty directory, so it finds no data.
struct Stranded : ::testing::Test {
    fs::path dir, back;
    void SetUp() override {
        char tmpl[] = "/tmp/kavex_stranded_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        back = fs::current_path();
        fs::copy_file(WATT_EXE, dir / "watt");
        fs::current_path(dir);  // the child starts here
    }
    void TearDown() override {
        fs::current_path(back);
        fs::remove_all(dir);
    }
    void spawn(PtyTerminal& term) {
        term.spawn((dir / "watt").string(), {}, {"TERM=xterm-256color", "PATH=/nonexistent"});
    }
};

}  // namespace

TEST_F(Stranded, AMissingDataFileEndsWithStatusOneAndLeavesItsReason) {
    PtyTerminal term(80, 25);
    spawn(term);
    ASSERT_TRUE(term.wait_for_text("Cannot open data file WATT1.DAT. Press a key to exit ..."))
        << term.screen_text();
    term.send("x");
    int status = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(term.altscreen());
    EXPECT_NE(term.screen_text().find("Cannot open data file WATT1.DAT."), std::string::npos) << term.screen_text();
}

TEST_F(Stranded, TheWaitForAKeyEndsWhenTheTerminalGoesAwayWithHangUpBlocked) {
    sigset_t hup, old;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    sigprocmask(SIG_BLOCK, &hup, &old);  // inherited, as some launchers leave it
    PtyTerminal term(80, 25);
    spawn(term);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(term.wait_for_text("Press a key to exit")) << term.screen_text();
    term.hang_up();
    EXPECT_NE(term.wait_exit(std::chrono::seconds(5)), -1) << "still waiting for a key on a terminal that is gone";
}
