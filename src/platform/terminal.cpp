#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics_terminal.h"
#include "platform/video.h"

namespace platform {

namespace {

// Everything the signal handlers touch, set up before they are installed so
// that they need nothing but write() and tcsetattr().
struct Tty {
    int in = -1, out = -1;
    bool own_fd = false;
    int wake_r = -1, wake_w = -1;  // self-pipe: handlers write, the key wait reads
    termios saved{}, raw{};
    std::atomic<bool> active{false};  // raw mode and alternate screen in effect
};
static_assert(std::atomic<bool>::is_always_lock_free);
Tty tty;

// CAN first: it cuts short an escape sequence a signal may have interrupted.
constexpr char leave_seq[] = "\x18\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr char enter_seq[] = "\x1b[?1049h\x1b[?7l";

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

// The one restore path; async-signal-safe.
void leave_raw() {
    if (!tty.active.exchange(false)) return;
    write_all(tty.out, leave_seq, sizeof leave_seq - 1);
    tcsetattr(tty.in, TCSADRAIN, &tty.saved);
}

void enter_raw() {
    tcsetattr(tty.in, TCSADRAIN, &tty.raw);
    write_all(tty.out, enter_seq, sizeof enter_seq - 1);
    tty.active = true;
}

void wake(char why) {
    int e = errno;
    [[maybe_unused]] ssize_t w = ::write(tty.wake_w, &why, 1);
    errno = e;
}

void set_handler(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, old);
}

// Dies of sig with the default action, as if we had never caught it.
void reraise(int sig) {
    set_handler(sig, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(sig);
}

extern "C" void on_deadly(int sig) {
    leave_raw();
    reraise(sig);
}

extern "C" void on_stop(int sig) {
    int e = errno;
    leave_raw();
    reraise(sig);  // stops here until SIGCONT
    set_handler(sig, on_stop);
    errno = e;
}

extern "C" void on_continue(int) {
    int e = errno;
    // In the background the terminal is not ours; fg sends SIGCONT again.
    if (tcgetpgrp(tty.in) == getpgrp()) enter_raw();
    wake('C');
    errno = e;
}

extern "C" void on_resize(int) { wake('W'); }

extern "C" void restore_at_exit() { leave_raw(); }

struct Handled {
    int sig;
    void (*handler)(int);
};
constexpr Handled handled[] = {
    {SIGSEGV, on_deadly}, {SIGABRT, on_deadly}, {SIGBUS, on_deadly},  {SIGFPE, on_deadly},
    {SIGILL, on_deadly},  {SIGTERM, on_deadly}, {SIGHUP, on_deadly},  {SIGINT, on_deadly},
    {SIGQUIT, on_deadly}, {SIGTSTP, on_stop},   {SIGCONT, on_continue}, {SIGWINCH, on_resize},
};
struct sigaction previous[std::size(handled)];

void install_handlers() {
    for (size_t i = 0; i < std::size(handled); ++i) set_handler(handled[i].sig, handled[i].handler, &previous[i]);
}

void remove_handlers() {
    for (size_t i = 0; i < std::size(handled); ++i) sigaction(handled[i].sig, &previous[i], nullptr);
}

// Dies as a hangup would kill us: the terminal is gone.
[[noreturn]] void hang_up() {
    leave_raw();
    reraise(SIGHUP);
    std::_Exit(128 + SIGHUP);
}

uint64_t now_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

termios raw_mode(termios t) {
    // Keep ISIG: Ctrl-C, Ctrl-\ and Ctrl-Z stay signals.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 0;  // reads never block; poll() does the waiting
    t.c_cc[VTIME] = 0;
    return t;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

std::optional<ColorMode> parse_color_mode(std::string_view name) {
    if (name == "truecolor") return ColorMode::truecolor;
    if (name == "256") return ColorMode::xterm256;
    if (name == "16") return ColorMode::ansi16;
    if (name == "8") return ColorMode::ansi8;
    if (name == "mono") return ColorMode::mono;
    return std::nullopt;
}

bool term_usable(const char* term) { return term && *term && std::string_view(term) != "dumb"; }

ColorMode detect_color_mode(const char* term, const char* colorterm, const char* no_color) {
    if (no_color && *no_color) return ColorMode::mono;
    std::string_view ct = colorterm ? colorterm : "";
    if (ct == "truecolor" || ct == "24bit") return ColorMode::truecolor;
    std::string_view t = term ? term : "";
    if (contains(t, "-direct")) return ColorMode::truecolor;
    if (contains(t, "256color")) return ColorMode::xterm256;
    if (contains(t, "-mono") || t.ends_with("-m")) return ColorMode::mono;
    // The DEC hardware terminals and their emulations show no colour.
    if (t.size() > 2 && t.starts_with("vt") && t[2] >= '0' && t[2] <= '9') return ColorMode::mono;
    if (t == "ansi" || t == "pcansi" || t == "cons25") return ColorMode::ansi8;
    // linux, xterm, screen, tmux, rxvt and the many unnamed emulators of today
    return ColorMode::ansi16;
}

int esc_delay(const char* env) {
    if (!env || !*env) return 50;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(env, &end, 10);
    if (errno || *end || v < 0 || v > 10000) return 50;
    return static_cast<int>(v);
}

Terminal::Terminal(ColorMode mode, int esc_delay_ms) : mode_(mode), decoder_(esc_delay_ms), presenter_(mode) {
    if (tty.in >= 0) throw std::logic_error("a terminal is open already");
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        tty.in = tty.out = fd;
        tty.own_fd = true;
    } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        tty.in = STDIN_FILENO;
        tty.out = STDOUT_FILENO;
        tty.own_fd = false;
    } else {
        throw std::runtime_error("no controlling terminal");
    }
    int pipefd[2];
    if (tcgetattr(tty.in, &tty.saved) != 0 || pipe2(pipefd, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::string why = std::strerror(errno);
        if (tty.own_fd) ::close(tty.in);
        tty.in = tty.out = -1;
        throw std::runtime_error("cannot set up the terminal: " + why);
    }
    tty.wake_r = pipefd[0];
    tty.wake_w = pipefd[1];
    tty.raw = raw_mode(tty.saved);

    static bool at_exit_set = false;
    if (!at_exit_set) at_exit_set = std::atexit(restore_at_exit) == 0;
    install_handlers();
    enter_raw();
    read_size();
}

Terminal::~Terminal() {
    show_graphics(nullptr);
    restore();
    remove_handlers();
    ::close(tty.wake_r);
    ::close(tty.wake_w);
    if (tty.own_fd) ::close(tty.in);
    tty.in = tty.out = tty.wake_r = tty.wake_w = -1;
}

void Terminal::restore() { leave_raw(); }

void Terminal::end(int status, const char* message) {
    restore();
    if (message && *message) std::fprintf(stderr, "%s\n", message);
    std::exit(status);
}

void Terminal::read_size() {
    winsize ws{};
    if (ioctl(tty.out, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols_ = ws.ws_col;
        rows_ = ws.ws_row;
    }
    too_small_ = cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS;
    message_shown_ = false;
    presenter_.invalidate();
    if (graphics_) graphics_->invalidate();
}

// Acts on what the signal handlers reported.
void Terminal::take_signals() {
    char why[64];
    ssize_t n;
    while ((n = ::read(tty.wake_r, why, sizeof why)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (why[i] == 'W') {
                read_size();
            } else {  // resumed: the screen may hold anything
                message_shown_ = false;
                presenter_.invalidate();
                if (graphics_) graphics_->invalidate();
            }
        }
    }
}

void Terminal::draw() {
    if (!tty.active) return;  // suspended or in the background
    if (too_small_) {
        if (!message_shown_) {
            std::string s = too_small_screen(cols_, rows_);
            write_all(tty.out, s.data(), s.size());
            message_shown_ = true;
        }
        return;
    }
    if (graphics_) {
        const std::string& g = graphics_->update(*fb_, now_ms());
        if (!g.empty()) write_all(tty.out, g.data(), g.size());
        return;
    }
    const std::string& s = presenter_.update(video, video_cursor);
    if (!s.empty()) write_all(tty.out, s.data(), s.size());
}

bool Terminal::show_graphics(const Framebuffer* fb) {
    if (!fb) {
        if (graphics_) {
            std::string s = graphics_->leave();
            write_all(tty.out, s.data(), s.size());
        }
        graphics_.reset();
        fb_ = nullptr;
        presenter_.invalidate();
        return true;
    }
    std::string typed;  // keys that came in with the terminal's answers
    graphics_ = start_terminal_graphics(tty.in, tty.out, mode_, typed);
    if (!typed.empty()) decoder_.feed(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), now_ms());
    fb_ = graphics_ ? fb : nullptr;
    return graphics_ != nullptr;
}

void Terminal::present() {
    take_signals();
    draw();
}

// Reads what the terminal has sent; false when nothing was there.
bool Terminal::read_input() {
    uint8_t buf[4096];
    ssize_t n = ::read(tty.in, buf, sizeof buf);
    // Only called once poll reported input, so nothing read means the
    // terminal has gone (even with SIGHUP ignored, as under nohup).
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) hang_up();
    if (n < 0) return false;
    // Keys typed at a screen the user cannot see are dropped.
    if (too_small_) decoder_.clear();
    else decoder_.feed(buf, static_cast<size_t>(n), now_ms());
    return true;
}

// Takes in whatever the terminal has sent, without waiting.
void Terminal::read_pending() {
    for (;;) {
        pollfd pf{tty.in, POLLIN, 0};
        if (::poll(&pf, 1, 0) <= 0) break;
        if (pf.revents & (POLLHUP | POLLERR | POLLNVAL)) hang_up();
        if (!(pf.revents & POLLIN) || !read_input()) break;
    }
}

int Terminal::next_key() {
    // Keys already typed are answered before the screen is shown again, so a
    // held-down or pasted run of keys redraws once, not once per key.
    read_pending();
    if (auto k = decoder_.poll(now_ms())) return *k;
    present();
    for (;;) {
        if (auto k = decoder_.poll(now_ms())) return *k;
        int timeout = -1;
        if (auto d = decoder_.deadline()) {
            uint64_t now = now_ms();
            timeout = *d > now ? static_cast<int>(*d - now) : 0;
        }
        pollfd fds[2] = {{tty.in, POLLIN, 0}, {tty.wake_r, POLLIN, 0}};
        int n = ::poll(fds, 2, timeout);
        if (n < 0 && errno != EINTR) hang_up();
        if (n <= 0) continue;
        if (fds[1].revents & POLLIN) present();
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hang_up();
        if (fds[0].revents & POLLIN) read_input();
    }
}

bool Terminal::key_waiting() {
    present();
    read_pending();
    return !too_small_ && decoder_.ready(now_ms());
}

void Terminal::pause(int ms) {
    present();
    uint64_t until = now_ms() + static_cast<uint64_t>(ms > 0 ? ms : 0);
    for (uint64_t now = now_ms(); now < until; now = now_ms()) {
        pollfd pf{tty.wake_r, POLLIN, 0};
        if (::poll(&pf, 1, static_cast<int>(until - now)) > 0) present();
    }
}

TerminalOptions parse_terminal_options(int argc, char** argv) {
    TerminalOptions o;
    o.args.push_back(argv[0]);
    bool options = true;  // until "--"
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "-h" || a == "--help")) {
            o.action = TerminalOptions::help;
            break;
        } else if (options && (a == "-V" || a == "--version")) {
            o.action = TerminalOptions::version;
            break;
        } else if (options && a == "--no-title") {
            o.no_title = true;
        } else if (options && (a == "--color" || a.starts_with("--color="))) {
            o.color = parse_color_mode(a.substr(std::min<size_t>(a.size(), 8)));
            if (!o.color) {
                o.action = TerminalOptions::bad_color;
                o.bad_arg = argv[i];
                break;
            }
        } else if (options && a.size() > 1 && a[0] == '-') {
            // A lone "-" is a file name, as everywhere else.
            o.action = TerminalOptions::bad_option;
            o.bad_arg = argv[i];
            break;
        } else {
            o.args.push_back(argv[i]);
        }
    }
    o.args.push_back(nullptr);
    return o;
}

int terminal_main(int argc, char** argv, const TerminalProgram& prog) {
    TerminalOptions o = parse_terminal_options(argc, argv);
    switch (o.action) {
    case TerminalOptions::help: std::fputs(prog.usage, stdout); return 0;
    case TerminalOptions::version: std::printf("%s %s\n", prog.name, prog.version); return 0;
    case TerminalOptions::bad_color:
        std::fprintf(stderr, "%s: unknown colour mode in '%s' (use --color=truecolor, 256, 16, 8 or mono)\n", prog.name,
                     o.bad_arg);
        return 2;
    case TerminalOptions::bad_option: {
        std::string_view usage = prog.usage;
        usage = usage.substr(0, usage.find('\n'));
        std::fprintf(stderr, "%s: unknown option '%s'. %.*s\n", prog.name, o.bad_arg, static_cast<int>(usage.size()),
                     usage.data());
        return 2;
    }
    case TerminalOptions::run: break;
    }

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: standard input and output must be a terminal\n", prog.name);
        return 1;
    }
    const char* term = std::getenv("TERM");
    if (!term_usable(term)) {
        std::fprintf(stderr, "%s: TERM is %s; set it to the type of your terminal (for example xterm)\n", prog.name,
                     term && *term ? "\"dumb\", which cannot place the cursor" : "not set");
        return 1;
    }
    ColorMode mode = o.color ? *o.color : detect_color_mode(term, std::getenv("COLORTERM"), std::getenv("NO_COLOR"));

    std::unique_ptr<Terminal> t;
    try {
        t = std::make_unique<Terminal>(mode, esc_delay(std::getenv("ESCDELAY")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", prog.name, e.what());
        return 1;
    }
    if (o.no_title || title_skipped_by_env(std::getenv("KAVEX_NO_TITLE"))) t->skip_title();
    set_frontend(t.get());
    prog.run(static_cast<int>(o.args.size()) - 1, o.args.data());
    t->restore();
    set_frontend(nullptr);
    return 0;
}

}  // namespace platform
