#include "platform/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "platform/signals.h"
#include "platform/wait_read.h"

namespace platform {

Tty tty;

namespace {

// Alternate screen, no autowrap, keypad in application mode (so st sends
// Delete and Insert as "CSI 3 ~" and "CSI 2 ~"), Alt as an Esc prefix in
// xterm (its setting saved, to be put back as it was).
constexpr char enter_seq[] = "\x1b[?1049h\x1b[?7l\x1b[?1h\x1b=\x1b[?1036s\x1b[?1036h";
// CAN first: it cuts short an escape sequence a signal may have interrupted.
// The clear and the cursor on the last line leave a terminal without an
// alternate screen clean for the shell.
constexpr char leave_seq[] = "\x18\x1b[0m\x1b(B\x1b[2J\x1b[999;1H\x1b[?25h\x1b[?7h\x1b[?1l\x1b>\x1b[?1036r";
constexpr char leave_screen[] = "\x1b[?1049l";
constexpr char title_pop[] = "\x1b[23;0t";

template <size_t N>
void write_seq(const char (&s)[N]) {
    write_all(tty.out, s, N - 1);
}

}  // namespace

void write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN) {
            pollfd pf{fd, POLLOUT, 0};
            ::poll(&pf, 1, 100);
        } else {
            return;  // terminal gone
        }
    }
}

// The one restore path; async-signal-safe. The alternate screen goes
// first: mlterm takes the 1049l for part of a palette sequence before it.
void leave_raw() {
    if (!tty.active.exchange(false)) return;
    write_seq(leave_seq);
    write_seq(leave_screen);
    if (tty.palette_set) {
        const TtySeq& back = tty.palette_back[tty.back_now];
        write_all(tty.out, back.bytes, back.len);
    }
    if (tty.title_pushed) write_seq(title_pop);
    if (tty.resized) write_all(tty.out, tty.size_back.bytes, tty.size_back.len);
    tcsetattr(tty.in, TCSADRAIN, &tty.saved);
}

void enter_raw() {
    tcsetattr(tty.in, TCSADRAIN, &tty.raw);
    write_seq(enter_seq);
    if (tty.palette_set) write_all(tty.out, tty.palette.bytes, tty.palette.len);
    tty.active = true;
}

bool take_front() {
    tty.in_front = tcgetpgrp(tty.in) == getpgrp();
    if (tty.active || !tty.in_front) return false;
    enter_raw();
    return true;
}

namespace {

// context: the handler's, where the key wait may be blocked in its read.
void wake(char why, void* context) {
    int e = errno;
    tty.woken = true;
    [[maybe_unused]] ssize_t w = ::write(tty.wake_w, &why, 1);
    end_wait_read(context);
    errno = e;
}

using Handler = void (*)(int, siginfo_t*, void*);

void set_handler(int sig, Handler handler, struct sigaction* old = nullptr) {
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_SIGINFO;
    sigaction(sig, &sa, old);
}

extern "C" void on_deadly(int sig, siginfo_t*, void*);
extern "C" void on_stop(int sig, siginfo_t*, void* context);
extern "C" void on_continue(int sig, siginfo_t*, void* context);
extern "C" void on_resize(int sig, siginfo_t*, void* context);

struct Handled {
    int sig;
    Handler handler;
};
constexpr Handled handled[] = {
    {SIGSEGV, on_deadly}, {SIGABRT, on_deadly}, {SIGBUS, on_deadly},  {SIGFPE, on_deadly},
    {SIGILL, on_deadly},  {SIGTERM, on_deadly}, {SIGHUP, on_deadly},  {SIGINT, on_deadly},
    {SIGQUIT, on_deadly}, {SIGTSTP, on_stop},   {SIGCONT, on_continue}, {SIGWINCH, on_resize},
};
struct sigaction previous[std::size(handled)];

struct sigaction* previous_of(int sig) {
    for (size_t i = 0; i < std::size(handled); ++i)
        if (handled[i].sig == sig) return &previous[i];
    return nullptr;
}

bool ignored_before(int sig) {
    const struct sigaction* p = previous_of(sig);
    return p && !(p->sa_flags & SA_SIGINFO) && p->sa_handler == SIG_IGN;
}

// Dies of sig as the handler installed before ours would have it (a
// sanitizer's, say), or by the default action.
void reraise(int sig) {
    if (const struct sigaction* p = previous_of(sig)) sigaction(sig, p, nullptr);
    raise_unblocked(sig);
}

extern "C" void on_deadly(int sig, siginfo_t*, void*) {
    leave_raw();
    reraise(sig);
    die_of(sig);  // the earlier handler came back: end as the signal would have
}

extern "C" void on_stop(int sig, siginfo_t*, void* context) {
    int e = errno;
    leave_raw();
    default_action(sig);
    raise_unblocked(sig);  // stops here until SIGCONT; discarded in an orphaned group
    set_handler(sig, on_stop);
    // Resumed, perhaps in the background: the key wait decides afresh how
    // to wait. Not stopped after all, or resumed before on_continue saw us
    // in front: the screen is drawn again.
    end_wait_read(context);
    if (take_front()) wake('C', context);
    errno = e;
}

extern "C" void on_continue(int, siginfo_t*, void* context) {
    int e = errno;
    // In the background the terminal is not ours; fg sends SIGCONT again.
    take_front();
    wake('C', context);
    errno = e;
}

extern "C" void on_resize(int, siginfo_t*, void* context) { wake('W', context); }

extern "C" void restore_at_exit() { leave_raw(); }

// The parent process and process group of pid, from /proc.
bool parent_of(pid_t pid, pid_t& parent) {
    char path[32], buf[512];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return false;
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');  // the command name may hold anything
    int pp = 0;
    if (!p || std::sscanf(p + 1, " %*c %d", &pp) != 1) return false;
    parent = pp;
    return true;
}

}  // namespace

// Signals the user had ignored (nohup, a launcher) stay ignored.
void install_handlers() {
    static bool at_exit_set = false;
    if (!at_exit_set) at_exit_set = std::atexit(restore_at_exit) == 0;
    for (size_t i = 0; i < std::size(handled); ++i) {
        set_handler(handled[i].sig, handled[i].handler, &previous[i]);
        bool outside = handled[i].sig == SIGHUP || handled[i].sig == SIGINT || handled[i].sig == SIGQUIT ||
                       handled[i].sig == SIGTERM || handled[i].sig == SIGTSTP;
        if (outside && ignored_before(handled[i].sig)) sigaction(handled[i].sig, &previous[i], nullptr);
    }
}

void remove_handlers() {
    for (size_t i = 0; i < std::size(handled); ++i) sigaction(handled[i].sig, &previous[i], nullptr);
}

[[noreturn]] void hang_up() {
    leave_raw();
    die_of(SIGHUP);
}

// The monotonic clock asked directly: through the C++ library's clock every
// key would reach into one more library's pages.
uint64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

#if defined(__x86_64__) || defined(__i386__)
uint64_t ticks() { return __rdtsc(); }
const uint64_t MOMENT_TICKS = 1000000;  // 0.2 to 1 ms at 1 to 5 GHz
#else
uint64_t ticks() { return now_ms(); }
const uint64_t MOMENT_TICKS = 1;
#endif

termios raw_mode(termios t) {
    // ISIG off too: Ctrl-C is a key (the programs' exit command) and Ctrl-Z
    // suspends only where a shell can resume us.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // A read waits for a byte: the key wait blocks in one (wait_read), and
    // every other read follows a poll that found input.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// A job-control shell above us is in our session but another process group. The kernel drops a
// stop in an orphaned group (a tmux pane's own command, after exec, under
// ssh -t), and the program would hand back the terminal for nothing.
bool can_be_resumed() {
    if (ignored_before(SIGTSTP)) return false;
    pid_t group = getpgrp(), session = getsid(0);
    pid_t p = getppid();
    for (int depth = 0; depth < 64 && p > 1; ++depth) {
        pid_t g = getpgid(p);
        if (g < 0) return false;
        if (g != group) return getsid(p) == session;
        if (!parent_of(p, p)) return false;
    }
    return false;
}

}  // namespace platform
