#include "platform/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

critical_hook critical_error_hook = nullptr;

namespace {

long system_write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }

bool device_error(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == ENOMEDIUM; }

// A device error goes to the hook first, which may end the program.
FileStatus status_of(int err, uint64_t device) {
    if (device_error(err)) {
        if (critical_error_hook) critical_error_hook(err, device);
        return FileStatus::io_error;
    }
    switch (err) {
    case ENOENT:
    case ENOTDIR: return FileStatus::not_found;
    case EACCES:
    case EPERM:
    case EROFS: return FileStatus::denied;
    case EISDIR: return FileStatus::not_a_file;
    case EEXIST: return FileStatus::exists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileStatus::no_space;
    default: return FileStatus::failed;
    }
}

uint64_t device_of(const std::string& dir) {
    struct stat st{};
    return ::stat(dir.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_dev) : 0;
}

}  // namespace

long (*save_write)(int fd, const void* buf, size_t n) = system_write;

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

FileStatus read_file(const std::string& path, size_t limit, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return status_of(errno, device_of(directory_of(path)));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileStatus::not_a_file;
    }
    const uint64_t device = static_cast<uint64_t>(st.st_dev);
    if (static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return FileStatus::too_large;
    }
    std::vector<char> buf(65536);
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            out.clear();
            return status_of(err, device);
        }
        if (n == 0) break;
        out.append(buf.data(), static_cast<size_t>(n));
        if (out.size() > limit) {  // grew while being read
            ::close(fd);
            out.clear();
            return FileStatus::too_large;
        }
    }
    ::close(fd);
    return FileStatus::ok;
}

FileStatus write_access(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return FileStatus::not_a_file;
        return ::access(path.c_str(), W_OK) == 0 ? FileStatus::ok : FileStatus::denied;
    }
    if (::access(directory_of(path).c_str(), W_OK | X_OK) == 0) return FileStatus::ok;
    return errno == ENOENT || errno == ENOTDIR ? FileStatus::not_found : FileStatus::denied;
}

bool name_exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {

// Follows symbolic links from path to the name they end at, which need not
// exist yet; "" for a loop.
std::string link_target(const std::string& path) {
    std::string name = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        std::vector<char> buf(4096);
        ssize_t n = ::readlink(name.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<size_t>(n) == buf.size()) return "";
        std::string to(buf.data(), static_cast<size_t>(n));
        name = to[0] == '/' ? to : directory_of(name) + "/" + to;
    }
    return "";
}

// The signals that end the program wait while a save is under way, so no
// temporary file is left behind; they act once it is over.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t s;
        sigemptyset(&s);
        for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&s, sig);
        pthread_sigmask(SIG_BLOCK, &s, &old_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t old_;
};

// Writes bytes whole; the errno value that stopped it, else 0. done counts
// the bytes written.
int write_all(int fd, const std::string& bytes, size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        long n = save_write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// No temporary file can be made beside path: the file is written over in
// place and flushed. Until the first byte is written the old file is whole.
FileStatus write_in_place(const std::string& path, const std::string& bytes, uint64_t device) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return status_of(errno, device);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileStatus::not_a_file;
    }
    size_t done = 0;
    int err = write_all(fd, bytes, done);
    if (!err && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) return FileStatus::ok;
    FileStatus why = status_of(err, device);
    return done > 0 ? FileStatus::partly_written : why;
}

}  // namespace

std::string absolute_directory(const std::string& dir) {
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return "";
    std::string out = real;
    std::free(real);
    return out;
}

FileStatus save_file(const std::string& named, const std::string& bytes, SaveMode mode) {
    // Through a link the file it points to is saved, and the link stays.
    const std::string path = link_target(named);
    if (path.empty()) return FileStatus::failed;
    const std::string dir = directory_of(path);
    const uint64_t device = device_of(dir);
    struct stat old{};
    bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return FileStatus::not_a_file;
    if (mode == SaveMode::create_new && name_exists(named)) return FileStatus::exists;
    if (mode == SaveMode::replace_existing && !exists) return FileStatus::not_found;

    EndingSignalsHeld held;
    std::string tmp = path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        int err = errno;
        if (exists && mode != SaveMode::create_new && (err == EACCES || err == EPERM) &&
            ::access(path.c_str(), W_OK) == 0)
            return write_in_place(path, bytes, device);
        return status_of(err, device);
    }
    // A new file gets read and write for everyone the umask allows, as a
    // plain create would; one written over keeps its permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, exists ? (old.st_mode & 07777) : (0666 & ~mask));

    size_t done = 0;
    int err = write_all(fd, bytes, done);
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) {
        if (mode == SaveMode::create_new) {
            // link fails when the name appeared meanwhile, so nothing is
            // ever replaced that was not there when the user was asked.
            if (::link(name.data(), path.c_str()) != 0) {
                err = errno;
                if ((err == EPERM || err == ENOTSUP || err == EXDEV) && !name_exists(path))
                    err = ::rename(name.data(), path.c_str()) == 0 ? 0 : errno;
            }
            ::unlink(name.data());
        } else if (::rename(name.data(), path.c_str()) != 0) {
            err = errno;
        }
    }
    if (err) {
        ::unlink(name.data());
        return status_of(err, device);
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);  // the rename itself reaches the disk
        ::close(dfd);
    }
    return FileStatus::ok;
}

DirStatus probe_directory(const std::string& path, uint64_t* device) {
    struct stat st{};
    if (path.empty()) return DirStatus::not_found;
    if (::stat(path.c_str(), &st) != 0) {
        int err = errno;
        if (device_error(err)) {
            if (critical_error_hook) critical_error_hook(err, 0);
            return DirStatus::io_error;
        }
        return DirStatus::not_found;
    }
    if (!S_ISDIR(st.st_mode)) return DirStatus::not_a_directory;
    if (device) *device = static_cast<uint64_t>(st.st_dev);
    if (::access(path.c_str(), X_OK) != 0) return DirStatus::not_searchable;
    return DirStatus::ok;
}

}  // namespace platform
