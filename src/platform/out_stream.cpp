#include "platform/out_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// How often a wait asks the stop check: Esc acts well within 0.2 s.
constexpr int STOP_SLICE_MS = 50;

// Spoolers whose wait ran out or was stopped, reaped by the SIGCHLD handler
// as they end (0 marks a free slot). Only these are waited for there, so a
// spooler that a stream still waits for keeps its status for it. A slot is
// free again once its spooler has ended, so only 64 stalled at once would
// leave one out.
std::atomic<pid_t> lingering[64];
struct sigaction before_handler {};
bool handler_installed = false;

// Async-signal-safe: waitpid and atomics only.
void reap_lingering() {
    const int saved = errno;
    for (std::atomic<pid_t>& slot : lingering) {
        pid_t pid = slot.load();
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) != 0) slot.compare_exchange_strong(pid, 0);
    }
    errno = saved;
}

void on_child(int sig, siginfo_t* info, void* context) {
    reap_lingering();
    if (before_handler.sa_flags & SA_SIGINFO) {
        if (before_handler.sa_sigaction) before_handler.sa_sigaction(sig, info, context);
    } else if (before_handler.sa_handler != SIG_DFL && before_handler.sa_handler != SIG_IGN) {
        before_handler.sa_handler(sig);
    }
}

void leave_to_finish(pid_t pid) {
    if (!handler_installed) {
        struct sigaction sa {};
        sa.sa_sigaction = on_child;
        sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
        sigemptyset(&sa.sa_mask);
        handler_installed = ::sigaction(SIGCHLD, &sa, &before_handler) == 0;
    }
    for (std::atomic<pid_t>& slot : lingering) {
        pid_t free_slot = 0;
        if (slot.compare_exchange_strong(free_slot, pid)) break;
    }
    reap_lingering();  // it may have ended before it had a slot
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
    abandoned_ = false;
    file_ = file_to_remove;
    pid_ = pid;
    err_fd_ = err_fd;
    message_.clear();
    exit_status_ = 0;
}

bool OutStream::stop_requested() { return stop_ && stop_(); }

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
        // A device or pipe that takes nothing: wait, but not for ever, and
        // never past a stop.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(port_timeout_ms);
        for (;;) {
            if (stop_requested()) {
                abandoned_ = true;
                return OutStatus::stopped;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                abandoned_ = true;
                return OutStatus::timed_out;
            }
            pollfd pf{fd_, POLLOUT, 0};
            int r = ::poll(&pf, 1, static_cast<int>(std::min<long long>(left.count(), STOP_SLICE_MS)));
            if (r < 0 && errno != EINTR) return OutStatus::failed;
            if (r <= 0) continue;
            if ((pf.revents & (POLLERR | POLLHUP)) && !(pf.revents & POLLOUT)) return OutStatus::gone;
            break;
        }
    }
    return OutStatus::ok;
}

OutStatus OutStream::wait_for_spooler() {
    int wst = 0;
    pid_t r = 0;
    OutStatus st = OutStatus::ok;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(spooler_wait_ms);
    for (;;) {
        r = ::waitpid(pid_, &wst, WNOHANG);
        if (r != 0) break;
        if (stop_requested()) {
            st = OutStatus::stopped;
            break;
        }
        if (std::chrono::steady_clock::now() >= until) {
            st = OutStatus::spooler_busy;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (r == 0) {
        leave_to_finish(pid_);  // never killed
    } else if (r > 0 && !(WIFEXITED(wst) && WEXITSTATUS(wst) == 0)) {
        exit_status_ = WIFEXITED(wst) ? WEXITSTATUS(wst) : 128 + WTERMSIG(wst);
        if (err_fd_ >= 0) message_ = first_line(err_fd_);
        st = OutStatus::spooler_failed;
    }
    pid_ = -1;
    return st;
}

OutStatus OutStream::close() {
    if (fd_ < 0) return OutStatus::ok;
    OutStatus st = OutStatus::ok;
    // A serial line would otherwise hold the close until the stalled
    // device has taken what its driver still keeps.
    if (abandoned_ && ::isatty(fd_)) ::tcflush(fd_, TCOFLUSH);
    abandoned_ = false;
    if (::close(fd_) != 0 && errno != EINTR) st = status_of(errno);
    fd_ = -1;
    if (pid_ > 0) {
        // The spooler has its whole input now; give it time to hand the job on.
        OutStatus spooled = wait_for_spooler();
        if (st == OutStatus::ok || spooled == OutStatus::spooler_failed) st = spooled;
    }
    if (err_fd_ >= 0) {
        ::close(err_fd_);
        err_fd_ = -1;
    }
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
