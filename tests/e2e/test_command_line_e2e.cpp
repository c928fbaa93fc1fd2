// Both programs' command-line manners, as a script sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
