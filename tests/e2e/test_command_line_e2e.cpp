// Both programs' command-line manners, as a script sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string err;
};

// Runs cmd with standard error captured (standard output thrown away).
Outcome run(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>&1 >/dev/null </dev/null").c_str(), "r");
    if (!p) return {-1, ""};
    std::string err;
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, err};
}

}  // namespace

TEST(CommandLine, AnUnknownOptionIsAOneLineUsageErrorWithStatusTwo) {
    for (auto [exe, name] : {std::pair{WATT_EXE, "watt"}, std::pair{RTD_EXE, "rtd"}}) {
        Outcome o = run(std::string(exe) + " --bogus");
        EXPECT_EQ(o.status, 2) << name;
        EXPECT_EQ(o.err.rfind(std::string(name) + ": unknown option '--bogus'. Usage: " + name + " [-h]", 0), 0u)
            << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;

        for (const char* ok : {"-h", "-V"}) EXPECT_EQ(run(std::string(exe) + " " + ok).status, 0) << name << ok;
        // After "--" a name starting with '-' is a file: the program goes on
        // to want a terminal.
        EXPECT_EQ(run(std::string(exe) + " -- --bogus").status, 1) << name;
    }
}

namespace {

// Runs cmd in a pipe, no terminal anywhere, and keeps standard output.
Outcome output_of(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>/dev/null | cat").c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

}  // namespace

TEST(CommandLine, BatchOptionsWorkInAPipeWithoutATerminal) {
    const std::string rtd = RTD_EXE, watt = WATT_EXE;
    Outcome o = output_of(rtd + " --table P1 --from 0 --to 1 --format csv </dev/null");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "temperature_C,resistance_ohm\n0.0,100.000\n1.0,100.391\n");
    EXPECT_EQ(output_of("echo 100 | " + rtd + " --table P1 --temperature - --color=mono").err, "138.5055\n");
    o = output_of(watt + " DISTILL.WAT --totals </dev/null");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "Steady state requirements:       823.9");

    EXPECT_EQ(run(rtd + " --table P1 --bogus").status, 2);
    EXPECT_EQ(run(rtd + " --table ZZ").err, "rtd: no table ZZ in the catalogue (rtd --list shows them)\n");
    EXPECT_EQ(run(rtd + " --table ZZ").status, 1);
    EXPECT_EQ(run(watt + " NOFILE.WAT --totals").status, 1);
    // --help lists them, and -V still answers.
    EXPECT_NE(output_of(rtd + " --table P1 --help").err.find("--temperature V..."), std::string::npos);
    EXPECT_NE(output_of(watt + " --help").err.find("--totals"), std::string::npos);
    EXPECT_EQ(output_of(rtd + " -V --list").err.rfind("rtd ", 0), 0u);
}

// A reader that stops early (`rtd … | head -1`) ends the table quietly, as
// any filter ends when its output pipe is closed.
TEST(CommandLine, AReaderThatStopsEarlyEndsTheTableQuietly) {
    const std::string err_file = "/tmp/rtd_pipe_err_" + std::to_string(::getpid());
    FILE* p = popen((std::string("bash -c '") + RTD_EXE + " --table P1 --step 0.1 --format csv 2>" + err_file +
                     " | head -1 >/dev/null; echo ${PIPESTATUS[0]}'")
                        .c_str(),
                    "r");
    ASSERT_NE(p, nullptr);
    char buf[64] = {};
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    EXPECT_EQ(std::string(buf, n), "141\n");  // ended by SIGPIPE, as `yes | head` is
    FILE* e = std::fopen(err_file.c_str(), "r");
    ASSERT_NE(e, nullptr);
    char err[256] = {};
    size_t m = fread(err, 1, sizeof err - 1, e);
    std::fclose(e);
    std::remove(err_file.c_str());
    EXPECT_EQ(m, 0u) << err;
}
