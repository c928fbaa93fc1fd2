// File names, paths and the device-error handler.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/filename.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/video.h"

using namespace dialogs;
namespace fs = std::filesystem;

namespace {

struct FileNames : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/kavex_names_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        log_path();
        hardware_error = HW_NONE;
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (!e.is_symlink() && e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
        log_path();
        hardware_error = HW_NONE;
    }
    int check(const std::string& p) {
        char buf[72] = {};
        std::snprintf(buf, sizeof buf, "%s", p.c_str());
        return check_path(buf);
    }
};

}  // namespace

TEST_F(FileNames, ValidNamesAreUpperCased) {
    struct Case {
        const char* in;
        int valid;
        const char* out;
    } cases[] = {
        {"abc", 1, "ABC"},       {"A-B_1", 1, "A-B_1"},    {"12345678", 1, "12345678"}, {"~!@#$%^&", 1, "~!@#$%^&"},
        {"", 0, ""},             {"123456789", 0, ""},     {"A.B", 0, ""},              {"MY FILE", 0, ""},
        {"A/B", 0, ""},          {"a\x80", 0, ""},         {"TAB\t", 0, ""},            {"X:", 0, ""},
    };
    for (const Case& c : cases) {
        char buf[16];
        std::strcpy(buf, c.in);
        EXPECT_EQ(valid_file(buf), c.valid) << c.in;
        if (c.valid) {
            EXPECT_STREQ(buf, c.out);
        }
    }
    for (char bad : std::string("*.,/:;<>=?[]\\|+\"")) {
        char buf[4] = {'A', bad, 'B', 0};
        EXPECT_EQ(valid_file(buf), 0) << bad;
    }
}

TEST_F(FileNames, PathsAreCheckedWithoutChangingTheCurrentDirectory) {
    fs::create_directories(dir / "Data" / "sub");
    std::ofstream(dir / "plain") << "x";
    fs::create_symlink(dir / "loop", dir / "loop");
    const std::string before = platform::current_directory();
    struct Case {
        std::string path;
        int valid;
    } cases[] = {
        {dir.string(), 1},
        {(dir / "Data").string(), 1},
        {(dir / "Data/").string(), 1},
        {(dir / "data").string(), 0},  // names keep their case here
        {(dir / "Data" / "sub").string(), 1},
        {(dir / "plain").string(), 0},
        {(dir / "missing").string(), 0},
        {(dir / "loop").string(), 0},
        {"/", 1},
        {".", 1},
        {"", 0},
        {"C:", 0},
        {"C:/tmp", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.path), c.valid) << c.path;
        EXPECT_EQ(platform::current_directory(), before);
    }
    if (geteuid() != 0) {  // root searches any directory
        fs::create_directories(dir / "closed");
        fs::permissions(dir / "closed", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(check((dir / "closed").string()), 0);
    }
}

TEST_F(FileNames, FullNameAndShortPath) {
    std::strcpy(fileset.file, "OVEN");
    struct Case {
        const char* path;
        const char* full;
        const char* shown;
    } cases[] = {
        {"/home/eng", "/home/eng/OVEN.WAT", "/home/eng"},
        {"/", "/OVEN.WAT", "/"},
        {"/tmp/", "/tmp/OVEN.WAT", "/tmp/"},
        {"/1234567890ab", "/1234567890ab/OVEN.WAT", "/1234567890ab"},
        {"/1234567890abc", "/1234567890abc/OVEN.WAT", "\x11" "1234567890abc"},
        {"/home/engineer/projects/ovens", "/home/engineer/projects/ovens/OVEN.WAT", "\x11" "rojects/ovens"},
    };
    for (const Case& c : cases) {
        std::strcpy(fileset.path, c.path);
        char full[FILENAME_SIZE];
        make_filename(full);
        EXPECT_STREQ(full, c.full);
        char shown[15];
        short_path(c.path, shown);
        EXPECT_STREQ(shown, c.shown);
    }
}

TEST_F(FileNames, StartValuesAndALongCurrentDirectory) {
    EXPECT_STREQ(fileset.file, "NONAME");
    EXPECT_STREQ(diskset.file, "NONAME");
    EXPECT_EQ(std::string(fileset.path), platform::current_directory());
    EXPECT_EQ(new_file, 1);

    fs::path deep = dir / std::string(70, 'd');
    fs::create_directories(deep);
    const fs::path back = fs::current_path();
    fs::current_path(deep);
    log_path();
    fs::current_path(back);
    EXPECT_STREQ(fileset.path, ".");
    EXPECT_STREQ(diskset.path, ".");
}

TEST_F(FileNames, DeviceErrorsFailTheProbeOrEndTheProgram) {
    hardware_error = HW_PROBING;
    EXPECT_TRUE(hard_error_handler(5, 0));
    EXPECT_EQ(hardware_error, -1);

    // A later error on the device last probed also only fails the call.
    hardware_error = 2049;
    EXPECT_TRUE(hard_error_handler(5, 2049));
    EXPECT_EQ(hardware_error, -1);

    hardware_error = 2049;
    conio::reset();
    platform::video_clear();
    platform::Headless hl;
    EXPECT_EQ(hl.run([] { hard_error_handler(5, 77); }), 1);
    EXPECT_EQ(platform::Headless::text(1, 1, 36), "Hardware error:  Program terminated.");
    EXPECT_EQ(hl.end_message(), "Hardware error:  Program terminated.");

    // A probe that succeeds remembers the directory's device.
    struct stat st{};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(check(dir.string()), 1);
    EXPECT_EQ(hardware_error, static_cast<int64_t>(st.st_dev));
}
