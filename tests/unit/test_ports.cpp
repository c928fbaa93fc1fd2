// The printer ports: what each maps to, whether it is ready, and jobs to
// plain files, FIFOs, devices and spoolers. No printer needed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ports.h"

using platform::OutStatus;
using platform::OutStream;
namespace fs = std::filesystem;

namespace {

struct Ports : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/kavex_ports_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char* v : {"KAVEX_LPT1", "KAVEX_LPT2", "KAVEX_COM1", "KAVEX_COM2"}) unsetenv(v);
    }
    void TearDown() override {
        platform::release_port();
        unsetenv("KAVEX_LPT1");
        platform::port_timeout_ms = 5000;
        platform::spooler_wait_ms = 10000;
        platform::device_root = "/dev";
        fs::remove_all(dir);
    }
    static void map_lpt1(const std::string& to) { setenv("KAVEX_LPT1", to.c_str(), 1); }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // One whole job on LPT1.
    static OutStatus job(const std::string& bytes, OutStream& out) {
        if (!platform::open_port(0, out)) return OutStatus::failed;
        OutStatus st = out.write(bytes.data(), bytes.size());
        OutStatus closed = out.close();
        // A spooler that failed early may have broken the pipe first.
        return st == OutStatus::ok || closed == OutStatus::spooler_failed ? closed : st;
    }
};

}  // namespace

TEST_F(Ports, DefaultsAndVariables) {
    std::string lp0 = fs::exists("/dev/usb/lp0") ? "/dev/usb/lp0" : "/dev/lp0";
    auto t = platform::port_target(0);
    EXPECT_EQ(t.where, lp0);
    EXPECT_FALSE(t.overridden);
    EXPECT_EQ(platform::port_target(2).where, "/dev/ttyS0");
    EXPECT_EQ(platform::port_target(3).where, "/dev/ttyS1");
    EXPECT_STREQ(platform::port_name(1), "LPT2");

    setenv("KAVEX_COM2", "|lp  -d   office", 1);
    t = platform::port_target(3);
    EXPECT_EQ(t.kind, platform::PortKind::spooler);
    EXPECT_EQ(t.where, "lp  -d   office");
    EXPECT_TRUE(t.overridden);
    EXPECT_EQ(platform::split_words(t.where), (std::vector<std::string>{"lp", "-d", "office"}));
    setenv("KAVEX_COM2", "", 1);  // empty: as if unset
    EXPECT_FALSE(platform::port_target(3).overridden);
    unsetenv("KAVEX_COM2");
}

TEST_F(Ports, EachKindOfPortGetsItsCharacterSet) {
    using platform::PortCharset;
    struct Case {
        const char* target;
        const char* charset;  // KAVEX_LPT1_CHARSET, "" for none
        PortCharset expected;
    } cases[] = {
        {"|lp -d office", "", PortCharset::utf8},
        {"/tmp/x.prn", "", PortCharset::cp437},
        {"", "", PortCharset::cp437},  // the device
        {"|lp -d raw", "cp437", PortCharset::cp437},
        {"/tmp/x.prn", "utf-8", PortCharset::utf8},
        {"/tmp/x.prn", "UTF8", PortCharset::utf8},
        {"|lp", "latin1", PortCharset::invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.charset);
        map_lpt1(c.target);
        setenv("KAVEX_LPT1_CHARSET", c.charset, 1);
        EXPECT_EQ(platform::port_charset(0), c.expected);
    }
    unsetenv("KAVEX_LPT1_CHARSET");
    unsetenv("KAVEX_LPT1");
    EXPECT_EQ(platform::charset_variable(3), "KAVEX_COM2_CHARSET");
    setenv("KAVEX_COM2_CHARSET", "utf-8", 1);
    EXPECT_EQ(platform::port_charset(3), PortCharset::utf8);  // each port its own
    EXPECT_EQ(platform::port_charset(0), PortCharset::cp437);
    unsetenv("KAVEX_COM2_CHARSET");
}

TEST_F(Ports, Readiness) {
    struct Case {
        std::string target;
        bool ready;
    } cases[] = {
        {(dir / "new.prn").string(), true},             // a plain file yet to be made
        {(dir / "no" / "such" / "dir").string(), false},  // its directory missing
        {dir.string(), false},                          // a directory
        {"/dev/null", true},                            // a device without printer status
        {"|dd status=none", true},
        {"|no-such-spooler-kavex -d x", false},
        {"|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        map_lpt1(c.target);
        EXPECT_EQ(platform::port_ready(0), c.ready);
    }
    // Nothing was made by asking.
    EXPECT_FALSE(fs::exists(dir / "new.prn"));
}

TEST_F(Ports, ADeviceIsNeverMadeOrWrittenAsAPlainFile) {
    const std::string root = (dir / "dev").string();
    fs::create_directory(root);
    platform::device_root = root.c_str();
    std::ofstream(root + "/lp1") << "left by someone";
    fs::create_directory(root + "/ttyS1");
    struct Case {
        int port;
        const char* variable;  // KAVEX_ value, "" for the default device
        const char* path;      // what the port leads to
    } cases[] = {
        {0, "", "/lp0"},                    // missing
        {1, "", "/lp1"},                    // a plain file
        {2, "", "/ttyS0"},                  // missing
        {3, "", "/ttyS1"},                  // a directory
        {2, "/ttyS9", "/ttyS9"},            // a device path the user gave, missing
        {1, "/./lp1", "/./lp1"},            // and one that is a plain file
    };
    const char* variables[] = {"KAVEX_LPT1", "KAVEX_LPT2", "KAVEX_COM1", "KAVEX_COM2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::port_name(c.port)) + " " + c.path);
        setenv(variables[c.port], *c.variable ? (root + c.variable).c_str() : "", 1);
        EXPECT_EQ(platform::port_target(c.port).where, root + c.path);
        EXPECT_FALSE(platform::port_ready(c.port));
        OutStream out;
        EXPECT_FALSE(platform::open_port(c.port, out));
        unsetenv(variables[c.port]);
    }
    EXPECT_FALSE(fs::exists(root + "/lp0"));
    EXPECT_FALSE(fs::exists(root + "/ttyS0"));
    EXPECT_FALSE(fs::exists(root + "/ttyS9"));
    EXPECT_EQ(contents(root + "/lp1"), "left by someone");

    // A character device there is the printer; the USB one first.
    fs::create_directory(root + "/usb");
    fs::create_symlink("/dev/null", root + "/usb/lp0");
    EXPECT_EQ(platform::port_target(0).where, root + "/usb/lp0");
    ASSERT_TRUE(platform::port_ready(0));
    OutStream out;
    EXPECT_EQ(job("text", out), OutStatus::ok);
}

TEST_F(Ports, FifoIsReadyOnlyWithAReaderAndKeepsItForTheJob) {
    fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    map_lpt1(fifo.string());
    EXPECT_FALSE(platform::port_ready(0));
    OutStream none;
    EXPECT_FALSE(platform::open_port(0, none));  // no reader: no hang either

    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(platform::port_ready(0));
    OutStream out;
    ASSERT_TRUE(platform::open_port(0, out));
    EXPECT_EQ(out.write("abc", 3), OutStatus::ok);
    char buf[8] = {};
    EXPECT_EQ(read(reader, buf, sizeof buf), 3);  // the descriptor of the test was the job's

    // A reader that takes nothing: the write gives up instead of hanging.
    platform::port_timeout_ms = 50;
    std::string big(1 << 20, 'x');
    EXPECT_EQ(out.write(big.data(), big.size()), OutStatus::timed_out);
    close(reader);
    // The reader gone: a failed write, not the end of the program.
    EXPECT_EQ(out.write("x", 1), OutStatus::gone);
    out.close();
}

TEST_F(Ports, PlainFileIsEmptiedByEachJob) {
    fs::path file = dir / "lpt1.prn";
    std::ofstream(file) << "an older job, longer than the next";
    map_lpt1(file.string());
    ASSERT_TRUE(platform::port_ready(0));
    OutStream out;
    EXPECT_EQ(job("job\r\n", out), OutStatus::ok);
    EXPECT_EQ(contents(file), "job\r\n");
}

TEST_F(Ports, SpoolerGetsTheJobOnItsInput) {
    fs::path file = dir / "spooled";
    map_lpt1("|dd of=" + file.string() + " status=none");
    ASSERT_TRUE(platform::port_ready(0));
    OutStream out;
    std::string bytes(200000, 'k');  // more than a pipe holds
    EXPECT_EQ(job(bytes, out), OutStatus::ok);
    EXPECT_EQ(contents(file), bytes);
}

TEST_F(Ports, SpoolerFailuresAreReported) {
    // Its exit status and what it said.
    map_lpt1("|dd of=" + (dir / "missing" / "x").string() + " status=none");
    OutStream out;
    EXPECT_EQ(job("text", out), OutStatus::spooler_failed);
    EXPECT_EQ(out.exit_status(), 1);
    EXPECT_NE(out.spooler_message().find("dd"), std::string::npos) << out.spooler_message();

    // One that cannot be started opens nothing.
    map_lpt1("|no-such-spooler-kavex");
    OutStream none;
    EXPECT_FALSE(platform::open_port(0, none));
}

TEST_F(Ports, SpoolersLeftToFinishAreReapedAsTheyEnd) {
    map_lpt1("|sleep 0.2");
    platform::spooler_wait_ms = 0;
    for (int i = 0; i < 9; ++i) {
        OutStream out;
        EXPECT_EQ(job("x", out), OutStatus::spooler_busy);
    }
    // None stays a zombie, the ninth included, though no job follows.
    bool all_reaped = false;
    for (int i = 0; i < 500 && !all_reaped; ++i) {
        siginfo_t info{};
        all_reaped = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
        if (!all_reaped) usleep(10000);
    }
    EXPECT_TRUE(all_reaped);
}

TEST_F(Ports, DeviceThatIsFull) {
    map_lpt1("/dev/full");
    ASSERT_TRUE(platform::port_ready(0));
    OutStream out;
    EXPECT_EQ(job("text", out), OutStatus::no_space);
}

TEST_F(Ports, DiskFileRefusesWhatIsNotAPlainFile) {
    OutStream out;
    EXPECT_FALSE(platform::open_disk_file(dir.string(), out));
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(platform::open_disk_file((dir / "fifo").string(), out));
    ASSERT_TRUE(platform::open_disk_file((dir / "A.PRT").string(), out));
    EXPECT_EQ(out.write("x", 1), OutStatus::ok);
    out.remove_file();
    EXPECT_FALSE(fs::exists(dir / "A.PRT"));
}
