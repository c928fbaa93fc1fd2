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

#include "platform/colorenc.h"
#include "platform/graphics_terminal.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace platform {

namespace {

// A sequence kept for the signal handlers, set up before they may use it.
struct Seq {
    char bytes[1024];
    size_t len = 0;
    void set(const std::string& s) {
        len = std::min(s.size(), sizeof bytes);
        std::memcpy(bytes, s.data(), len);
    }
};

// Everything the signal handlers touch, set up before they are installed so
// that they need nothing but write() and tcsetattr().
struct Tty {
    int in = -1, out = -1;
    bool own_fd = false;
    int wake_r = -1, wake_w = -1;  // self-pipe: handlers write, the key wait reads
    termios saved{}, raw{};
    std::atomic<bool> active{false};  // raw mode and alternate screen in effect
    // What was changed on the terminal beyond the modes, to put back too.
    // The palette's way back is rebuilt as the terminal's answers come in:
    // into the copy not in use, then switched, so a handler never sees half.
    Seq palette, size_back, palette_back[2];
    std::atomic<int> back_now{0};
    std::atomic<bool> palette_set{false}, resized{false}, title_pushed{false};
    std::atomic<bool> woken{false};  // set before each write to the self-pipe
};
static_assert(std::atomic<bool>::is_always_lock_free);
Tty tty;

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

template <size_t N>
void write_seq(const char (&s)[N]) {
    write_all(tty.out, s, N - 1);
}

// The one restore path; async-signal-safe. The alternate screen goes
// first: mlterm takes the 1049l for part of a palette sequence before it.
void leave_raw() {
    if (!tty.active.exchange(false)) return;
    write_seq(leave_seq);
    write_seq(leave_screen);
    if (tty.palette_set) {
        const Seq& back = tty.palette_back[tty.back_now];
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

void wake(char why) {
    int e = errno;
    tty.woken = true;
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

extern "C" void on_deadly(int sig);
extern "C" void on_stop(int sig);
extern "C" void on_continue(int sig);
extern "C" void on_resize(int sig);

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

extern "C" void on_deadly(int sig) {
    leave_raw();
    reraise(sig);
    die_of(sig);  // the earlier handler came back: end as the signal would have
}

extern "C" void on_stop(int sig) {
    int e = errno;
    leave_raw();
    set_handler(sig, SIG_DFL);
    raise_unblocked(sig);  // stops here until SIGCONT; discarded in an orphaned group
    set_handler(sig, on_stop);
    // Not stopped after all, or resumed before on_continue saw us in front.
    if (!tty.active && tcgetpgrp(tty.in) == getpgrp()) {
        enter_raw();
        wake('C');
    }
    errno = e;
}

extern "C" void on_continue(int) {
    int e = errno;
    // In the background the terminal is not ours; fg sends SIGCONT again.
    if (!tty.active && tcgetpgrp(tty.in) == getpgrp()) enter_raw();
    wake('C');
    errno = e;
}

extern "C" void on_resize(int) { wake('W'); }

extern "C" void restore_at_exit() { leave_raw(); }

// Signals the user had ignored (nohup, a launcher) stay ignored.
void install_handlers() {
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

// Dies as a hangup would kill us: the terminal is gone.
[[noreturn]] void hang_up() {
    leave_raw();
    die_of(SIGHUP);
}

uint64_t now_ms() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

termios raw_mode(termios t) {
    // ISIG off too: Ctrl-C is a key (the programs' exit command) and Ctrl-Z
    // suspends only where a shell can resume us.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 0;  // reads never block; poll() does the waiting
    t.c_cc[VTIME] = 0;
    return t;
}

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

// Whether a stop would be seen through: a job-control shell above us, in our
// session but another process group, waits to resume us. The kernel drops a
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

std::string size_request(int rows, int cols) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

constexpr char REFUSED_NOTE[] = " Not typed: the files hold no such character, only those of DOS code page 437.";
static_assert(sizeof REFUSED_NOTE - 1 <= SCREEN_COLS);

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

PresenterCaps presenter_caps(const char* term, const char* tmux, const char* sty, const char* xterm_version,
                             const char* vte_version) {
    std::string_view t = term ? term : "";
    auto set = [](const char* v) { return v && *v; };
    const PresenterCaps all{true, true, true, true};
    // tmux (3.3 at least) repeats a glyph only when it is one byte, so a
    // repeated ░ or ─ would leave the rest of its run unwritten there.
    const PresenterCaps narrow_rep{true, true, true, false};
    if (t.starts_with("tmux")) return narrow_rep;
    // GNU screen: no REP, back-colour erase off by default, no title stack
    const PresenterCaps gnu_screen{false, true, false, false, false};
    if (t.starts_with("screen")) return set(tmux) ? narrow_rep : gnu_screen;
    if (set(tmux)) return {};  // a multiplexer under a name of its own choosing
    if (set(sty)) return PresenterCaps{false, false, false, false, false};
    if (t == "xterm-kitty") return all;
    if (t == "linux" || t.starts_with("linux-")) return PresenterCaps{false, true, true};
    if (t.starts_with("xterm")) {
        if (set(xterm_version)) return all;
        // VTE has had REP since well before 0.60 (VTE_VERSION 6000); whether
        // it repeats a glyph of several bytes is not known here, so not that.
        if (set(vte_version) && std::strtol(vte_version, nullptr, 10) >= 6000) return narrow_rep;
    }
    return {};
}

int esc_delay(const char* env) {
    if (!env || !*env) return 50;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(env, &end, 10);
    if (errno || *end || v < 0 || v > 10000) return 50;
    return static_cast<int>(v);
}

Terminal::Terminal(ColorMode mode, int esc_delay_ms)
    : mode_(mode),
      charset_(locale_charset()),
      decoder_(esc_delay_ms, charset_),
      presenter_(mode, charset_,
                 presenter_caps(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"),
                                std::getenv("XTERM_VERSION"), std::getenv("VTE_VERSION"))) {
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
    tty.palette.set(cga_palette_osc());
    tty.palette_set = tty.resized = tty.title_pushed = false;

    static bool at_exit_set = false;
    if (!at_exit_set) at_exit_set = std::atexit(restore_at_exit) == 0;
    install_handlers();
    enter_raw();
    read_size();

    // Ask for the full screen where the terminal honours a size request
    // (xterm); the answer, if any, comes as a resize.
    if (cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS) {
        first_cols_ = cols_;
        first_rows_ = rows_;
        tty.size_back.set(size_request(rows_, cols_));
        std::string ask = size_request(std::max(rows_, SCREEN_ROWS), std::max(cols_, SCREEN_COLS));
        write_all(tty.out, ask.data(), ask.size());
        asked_size_ = true;
        // A terminal that takes it answers at once; not showing the short
        // screen first spares a flash of it. One that does not costs the wait.
        pollfd pf{tty.wake_r, POLLIN, 0};
        ::poll(&pf, 1, 150);
    }
    // Few colours: the terminal's own blue and grey are not the screens'.
    // Where it answers a palette query, its 16 colours are set (on the reply)
    // and what it told is set back at exit. The title page's probe waits for
    // an answer that comes after these, so the palette is in place before it.
    const char* term = std::getenv("TERM");
    bool linux_console = term && std::string_view(term).starts_with("linux");  // VGA colours already
    if ((mode == ColorMode::ansi16 || mode == ColorMode::ansi8) && !linux_console) {
        std::string q = palette_query_osc();
        write_all(tty.out, q.data(), q.size());
    }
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
    if (asked_size_ && (cols_ != first_cols_ || rows_ != first_rows_)) tty.resized = true;
    too_small_ = cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS - 1;
    presenter_.set_size(cols_, rows_);
    invalidate_screen();
}

// The terminal may show anything now: everything is drawn afresh.
void Terminal::invalidate_screen() {
    message_shown_ = false;
    presenter_.invalidate();
    if (graphics_) graphics_->invalidate();
}

// Acts on what the signal handlers reported.
void Terminal::take_signals() {
    if (!tty.woken.exchange(false)) return;  // spares a read of an empty pipe each frame
    char why[64];
    ssize_t n;
    while ((n = ::read(tty.wake_r, why, sizeof why)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (why[i] == 'W') {
                read_size();
            } else {  // resumed: the screen may hold anything
                invalidate_screen();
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
    if (presenter_.title_sent()) tty.title_pushed = true;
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
    std::string typed;  // keys and other answers that came in with the probe's
    graphics_ = start_terminal_graphics(tty.in, tty.out, mode_, charset_ == Charset::utf8, typed);
    if (!typed.empty()) {
        decoder_.feed(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), now_ms());
        take_replies();
    }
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
    last_read_ms_ = now_ms();
    decoder_.feed(buf, static_cast<size_t>(n), now_ms());
    take_replies();
    return true;
}

// Acts on the terminal's answers among the input.
void Terminal::take_replies() {
    if (!decoder_.take_palette_reply()) return;
    int next = 1 - tty.back_now;
    tty.palette_back[next].set(palette_restore_osc(decoder_.palette_replies()));
    tty.back_now = next;
    if (!tty.palette_set) {
        tty.palette_set = true;  // first, so a signal from here on puts it back
        write_all(tty.out, tty.palette.bytes, tty.palette.len);
    }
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

// The next key for the program, if one is ready; the keys the front end
// answers itself are taken out.
std::optional<int> Terminal::take_key() {
    for (;;) {
        std::optional<int> k = decoder_.poll(now_ms());
        if (!k) return k;
        if (*k == KeyDecoder::REFUSED) {
            presenter_.set_note(REFUSED_NOTE);  // until the next key
            continue;
        }
        presenter_.set_note("");  // a note stands until the next key
        if (too_small_) {
            // Keys typed at a screen the user cannot see are dropped, but
            // the way out still works.
            if (*k == key::F10 || *k == key::ESC || *k == key::CTRL_C) end(0, nullptr);
            continue;
        }
        if (*k == key::CTRL_Z) {
            suspend();
            continue;
        }
        return k;
    }
}

void Terminal::suspend() {
    if (can_be_resumed()) {
        raise(SIGTSTP);  // on_stop hands the terminal back; on_continue takes it again
        return;
    }
    presenter_.set_note(" Ctrl-Z: not suspended, as no shell here could resume the program.");
}

int Terminal::next_key() {
    // Keys already typed are answered before the screen is shown again, so a
    // held-down or pasted run of keys redraws once, not once per key. Keys
    // typed within the millisecond of the last read wait for the next poll.
    if (now_ms() != last_read_ms_) read_pending();
    if (auto k = take_key()) return *k;
    present();
    for (;;) {
        if (auto k = take_key()) return *k;
        present();  // a note set or cleared, a resume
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

bool Terminal::wait_key(int ms) {
    const uint64_t until = now_ms() + static_cast<uint64_t>(ms > 0 ? ms : 0);
    for (;;) {
        if (key_waiting()) return true;
        uint64_t now = now_ms();
        if (now >= until) return false;
        int timeout = static_cast<int>(until - now);
        if (auto d = decoder_.deadline()) timeout = std::min(timeout, *d > now ? static_cast<int>(*d - now) : 0);
        pollfd fds[2] = {{tty.in, POLLIN, 0}, {tty.wake_r, POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) hang_up();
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

char* help_or_version(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "-h" || a == "--help" || a == "-V" || a == "--version") return argv[i];
    }
    return nullptr;
}

int terminal_main(int argc, char** argv, const TerminalProgram& prog) {
    char* ask = help_or_version(argc, argv);
    char* only[] = {argv[0], ask, nullptr};
    TerminalOptions o = ask ? parse_terminal_options(2, only) : parse_terminal_options(argc, argv);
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
