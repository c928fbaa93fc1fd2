// Whole-file reads that never hang, and saves that never lose the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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

// Through a link the file it points to is saved, beside that file, and the
// link stays a link.
TEST_F(Files, ASaveThroughALinkSavesTheFileItPointsTo) {
    fs::create_directory(dir / "real");
    std::string target = put("real/T.WAT", "old");
    fs::create_symlink("real/T.WAT", dir / "L.WAT");
    EXPECT_EQ(platform::save_file((dir / "L.WAT").string(), "new", SaveMode::replace_existing), FileStatus::ok);
    EXPECT_TRUE(fs::is_symlink(dir / "L.WAT"));
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1);

    // A link to a file not there yet counts as a name taken; written over,
    // the file appears where it points.
    fs::create_symlink(dir / "real" / "NEW.WAT", dir / "N.WAT");
    EXPECT_EQ(platform::save_file((dir / "N.WAT").string(), "x", SaveMode::create_new), FileStatus::exists);
    EXPECT_EQ(platform::save_file((dir / "N.WAT").string(), "made", SaveMode::replace), FileStatus::ok);
    EXPECT_TRUE(fs::is_symlink(dir / "N.WAT"));
    EXPECT_EQ(contents((dir / "real" / "NEW.WAT").string()), "made");
    fs::create_symlink("LOOP.WAT", dir / "LOOP.WAT");
    EXPECT_NE(platform::save_file((dir / "LOOP.WAT").string(), "x", SaveMode::replace), FileStatus::ok);
    EXPECT_TRUE(fs::is_symlink(dir / "LOOP.WAT"));
}

namespace {

// Runs fn in a child as a user who may not write in a directory but may
// write the file in it (nobody, when the tests run as root); its exit
// status.
int as_user_without_the_directory(const fs::path& dir, const std::string& file, int (*fn)(const std::string&)) {
    const uid_t uid = geteuid() == 0 ? 65534 : geteuid();
    const gid_t gid = geteuid() == 0 ? 65534 : getegid();
    fs::permissions(dir.parent_path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    if (::chown(file.c_str(), uid, gid) != 0) return -1;
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(99);
        _exit(fn(file));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fs::permissions(dir, fs::perms::owner_all);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace

// No temporary file can be made beside it: the file is written in place,
// and a write that fails part way says the file may be damaged.
TEST_F(Files, AWritableFileInADirectoryThatIsNotIsSavedInPlace) {
    fs::create_directory(dir / "ro");
    const std::string file = put("ro/OVEN.WAT", std::string(3000, 'o'));
    EXPECT_EQ(as_user_without_the_directory(dir / "ro", file, [](const std::string& f) {
                  return platform::save_file(f, "new", SaveMode::replace_existing) == FileStatus::ok ? 0 : 1;
              }),
              0);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "ro"), {}), 1);

    // Nothing written yet when the disk is full: the old file is whole.
    EXPECT_EQ(as_user_without_the_directory(dir / "ro", file, [](const std::string& f) {
                  platform::save_write = [](int, const void*, size_t) -> long {
                      errno = ENOSPC;
                      return -1;
                  };
                  return platform::save_file(f, "newer", SaveMode::replace) == FileStatus::no_space ? 0 : 1;
              }),
              0);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(as_user_without_the_directory(dir / "ro", file, [](const std::string& f) {
                  platform::save_write = [](int fd, const void* b, size_t) -> long {
                      static int calls = 0;
                      if (calls++ == 0) return ::write(fd, b, 1);
                      errno = EIO;
                      return -1;
                  };
                  return platform::save_file(f, "newer", SaveMode::replace) == FileStatus::partly_written ? 0 : 1;
              }),
              0);
}

// A signal that ends the program during a save leaves no temporary file:
// the save ends first, then the signal acts.
TEST_F(Files, ASignalDuringASaveLeavesNoTemporaryFile) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const std::string old = put("OVEN.WAT", "old");
        static int signal_to_send;
        signal_to_send = sig;
        pid_t pid = fork();
        if (pid == 0) {
            signal(sig, SIG_DFL);
            platform::save_write = [](int fd, const void* b, size_t n) -> long {
                raise(signal_to_send);
                return ::write(fd, b, n);
            };
            platform::save_file(old, "new", SaveMode::replace);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_EQ(entries(), 1u);
        EXPECT_EQ(contents(old), "new");
    }
}
