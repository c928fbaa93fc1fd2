// Whole-file reads that never hang, and saves that never lose the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"

using platform::FileStatus;
using platform::SaveMode;
namespace fs = std::filesystem;

namespace {

struct Files : ::testing::Test {
    fs::path dir;
    long (*saved_write)(int, const void*, size_t) = platform::save_write;
    void SetUp() override {
        char tmpl[] = "/tmp/kavex_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        platform::save_write = saved_write;
        fs::remove_all(dir);
    }
    std::string put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
};

}  // namespace

TEST_F(Files, ReadsRefuseWhatIsNotAPlainFileWithoutHanging) {
    std::string out = "stale";
    EXPECT_EQ(platform::read_file(put("empty", ""), 100, out), FileStatus::ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ(platform::read_file(put("ten", "0123456789"), 10, out), FileStatus::ok);
    EXPECT_EQ(out, "0123456789");
    EXPECT_EQ(platform::read_file(put("eleven", "0123456789A"), 10, out), FileStatus::too_large);

    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(platform::read_file((dir / "fifo").string(), 100, out), FileStatus::not_a_file);
    EXPECT_EQ(platform::read_file(dir.string(), 100, out), FileStatus::not_a_file);
    EXPECT_EQ(platform::read_file((dir / "missing").string(), 100, out), FileStatus::not_found);
    fs::create_symlink(dir / "loop", dir / "loop");
    EXPECT_NE(platform::read_file((dir / "loop").string(), 100, out), FileStatus::ok);
    if (geteuid() != 0) {
        std::string closed = put("closed", "x");
        fs::permissions(closed, fs::perms::none);
        EXPECT_EQ(platform::read_file(closed, 100, out), FileStatus::denied);
    }
}

TEST_F(Files, SaveModesDecideWhetherTheNameMayExist) {
    std::string old = put("OLD.WAT", "old");
    EXPECT_EQ(platform::save_file(old, "new", SaveMode::create_new), FileStatus::exists);
    EXPECT_EQ(contents(old), "old");

    std::string fresh = (dir / "NEW.WAT").string();
    EXPECT_EQ(platform::save_file(fresh, "x", SaveMode::replace_existing), FileStatus::not_found);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(platform::save_file(fresh, "first", SaveMode::create_new), FileStatus::ok);
    EXPECT_EQ(contents(fresh), "first");

    // Written over: a shorter file leaves nothing of the longer one.
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(platform::save_file(old, "ab", SaveMode::replace_existing), FileStatus::ok);
    EXPECT_EQ(contents(old), "ab");
    EXPECT_EQ(fs::status(old).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(platform::save_file(dir.string(), "x", SaveMode::replace), FileStatus::not_a_file);
    EXPECT_EQ(platform::save_file((dir / "no/such/dir/F.WAT").string(), "x", SaveMode::replace),
              FileStatus::not_found);
    EXPECT_EQ(entries(), 2u);  // no temporary file left anywhere
}

TEST_F(Files, AFailedWriteLeavesTheOldFileWhole) {
    std::string old = put("OVEN.WAT", std::string(1417, 'o'));
    struct Case {
        int err;
        FileStatus status;
    } cases[] = {{ENOSPC, FileStatus::no_space}, {EIO, FileStatus::io_error}, {EDQUOT, FileStatus::no_space}};
    static int fail_with;
    static int calls;
    for (const Case& c : cases) {
        fail_with = c.err;
        calls = 0;
        // The first chunk goes through, the second fails: a half-written file.
        platform::save_write = [](int fd, const void* b, size_t n) -> long {
            if (calls++ == 0) return ::write(fd, b, n / 2);
            errno = fail_with;
            return -1;
        };
        EXPECT_EQ(platform::save_file(old, std::string(5032, 'n'), SaveMode::replace), c.status);
        EXPECT_EQ(contents(old), std::string(1417, 'o'));
        EXPECT_EQ(entries(), 1u);
    }
    // A write that makes no progress is a full disk, not a loop.
    platform::save_write = [](int, const void*, size_t) -> long { return 0; };
    EXPECT_EQ(platform::save_file(old, "n", SaveMode::replace), FileStatus::no_space);
    EXPECT_EQ(contents(old), std::string(1417, 'o'));
}

TEST_F(Files, DirectoryProbes) {
    uint64_t device = 0;
    EXPECT_EQ(platform::probe_directory(dir.string(), &device), platform::DirStatus::ok);
    struct stat st{};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(device, static_cast<uint64_t>(st.st_dev));
    EXPECT_EQ(platform::probe_directory(put("f", "x"), nullptr), platform::DirStatus::not_a_directory);
    EXPECT_EQ(platform::probe_directory((dir / "none").string(), nullptr), platform::DirStatus::not_found);
}
