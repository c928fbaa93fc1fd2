#include "platform/out_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/signals.h"

namespace platform {

void end_by_closed_pipe() { die_of(SIGPIPE); }

int port_timeout_ms = 5000;
int spooler_wait_ms = 10000;

namespace {

// A pipe whose reader has gone must fail the write, not end the program.
struct PipeSignalIgnored {
    struct sigaction old {};
    PipeSignalIgnored() {
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGPIPE, &ign, &old);
    }
    ~PipeSignalIgnored() { sigaction(SIGPIPE, &old, nullptr); }
};

OutStatus status_of(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return OutStatus::no_space;
    case EPIPE:
    case EIO:
    case ENXIO:
    case ENODEV:
    case ECONNRESET: return OutStatus::gone;
    default: return OutStatus::failed;
    }
}

// Spoolers whose wait ran out; reaped whenever a later stream closes.
int lingering[8];
int nlingering = 0;

void reap_lingering() {
    for (int i = 0; i < nlingering;) {
        int st = 0;
        if (::waitpid(lingering[i], &st, WNOHANG) != 0) {
            lingering[i] = lingering[--nlingering];
        } else {
            ++i;
        }
    }
}

std::string first_line(int fd) {
    char buf[200];
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return "";
    std::string s(buf, static_cast<size_t>(n));
    size_t end = s.find('\n');
    if (end != std::string::npos) s.resize(end);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return s;
}

}  // namespace

OutStream::~OutStream() {
    if (fd_ >= 0) close();
}

void OutStream::adopt(int fd, const std::string& file_to_remove, int pid, int err_fd) {
    fd_ = fd;
    file_ = file_to_remove;
    pid_ = pid;
    err_fd_ = err_fd;
    message_.clear();
    exit_status_ = 0;
}

OutStatus OutStream::write(const char* p, size_t n) {
    if (fd_ < 0) return OutStatus::failed;
    PipeSignalIgnored guard;
    size_t done = 0;
    while (done < n) {
        ssize_t k = ::write(fd_, p + done, n - done);
        if (k > 0) {
            done += static_cast<size_t>(k);
            continue;
        }
        if (k == 0) return OutStatus::failed;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return status_of(errno);
        // A device or pipe that takes nothing: wait, but not for ever.
        pollfd pf{fd_, POLLOUT, 0};
        int r;
        do r = ::poll(&pf, 1, port_timeout_ms);
        while (r < 0 && errno == EINTR);
        if (r == 0) return OutStatus::timed_out;
        if (r < 0) return OutStatus::failed;
        if ((pf.revents & (POLLERR | POLLHUP)) && !(pf.revents & POLLOUT)) return OutStatus::gone;
    }
    return OutStatus::ok;
}

OutStatus OutStream::close() {
    if (fd_ < 0) return OutStatus::ok;
    OutStatus st = OutStatus::ok;
    if (::close(fd_) != 0 && errno != EINTR) st = status_of(errno);
    fd_ = -1;
    if (pid_ > 0) {
        // The spooler has its whole input now; give it time to hand the job on.
        int wst = 0;
        pid_t r = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(spooler_wait_ms);
        for (;;) {
            r = ::waitpid(pid_, &wst, WNOHANG);
            if (r != 0 || std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (r == 0) {
            // Still running: never killed, reaped later.
            if (nlingering < static_cast<int>(std::size(lingering))) lingering[nlingering++] = pid_;
            if (st == OutStatus::ok) st = OutStatus::spooler_busy;
        } else if (r > 0 && !(WIFEXITED(wst) && WEXITSTATUS(wst) == 0)) {
            exit_status_ = WIFEXITED(wst) ? WEXITSTATUS(wst) : 128 + WTERMSIG(wst);
            if (err_fd_ >= 0) message_ = first_line(err_fd_);
            st = OutStatus::spooler_failed;
        }
        pid_ = -1;
    }
    if (err_fd_ >= 0) {
        ::close(err_fd_);
        err_fd_ = -1;
    }
    reap_lingering();
    return st;
}

void OutStream::remove_file() {
    close();
    if (!file_.empty()) ::unlink(file_.c_str());
    file_.clear();
}

bool open_disk_file(const std::string& path, OutStream& out) {
    // Non-blocking, so a FIFO of that name cannot hold the program up.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    out.adopt(fd, path);
    return true;
}

}  // namespace platform
