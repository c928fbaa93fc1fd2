#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/colorenc.h"
#include "platform/graphics_terminal.h"
#include "platform/key_path.h"
#include "platform/terminal_options.h"
#include "platform/tty.h"
#include "platform/video.h"
#include "platform/wait_read.h"

namespace platform {

namespace {

// The decoder's clock: read only while a sequence is under way.
constexpr KeyDecoder::Clock KEY_CLOCK{now_ms};

std::string size_request(int rows, int cols) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

constexpr char REFUSED_NOTE[] = " Not typed: the files hold no such character, only those of DOS code page 437.";
static_assert(sizeof REFUSED_NOTE - 1 <= SCREEN_COLS);

}  // namespace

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
    const bool few_colours = mode == ColorMode::ansi16 || mode == ColorMode::ansi8;
    tty.palette.set(few_colours ? cga_palette_osc() : "");
    tty.palette_set = tty.resized = tty.title_pushed = false;

    block_in_read_ = wait_read_endable();
    install_handlers();
    enter_raw();
    read_size();

    // Ask for the full screen where the terminal honours a size request
    // (xterm); the answer, if any, comes as a resize. A multiplexer's pane
    // has the size the multiplexer gives it.
    std::string ask;
    if ((cols_ < SCREEN_COLS || rows_ < SCREEN_ROWS) && size_request_possible(std::getenv("TMUX"), std::getenv("STY"))) {
        first_cols_ = cols_;
        first_rows_ = rows_;
        tty.size_back.set(size_request(rows_, cols_));
        // The size report after it answers once the request is dealt with.
        ask = size_request(std::max(rows_, SCREEN_ROWS), std::max(cols_, SCREEN_COLS)) + "\x1b[18t";
        asked_size_ = true;
    }
    // A terminal whose variables did not come along (over ssh) is asked who
    // it is; the primary attributes, which every terminal answers, end it.
    const char* term = std::getenv("TERM");
    bool ask_version = version_query_wanted(term, std::getenv("TMUX"), std::getenv("STY"), std::getenv("XTERM_VERSION"),
                                            std::getenv("VTE_VERSION"));
    if (ask_version) ask += "\x1b[>q\x1b[>c\x1b[c";
    if (!ask.empty()) {
        write_all(tty.out, ask.data(), ask.size());
        // A terminal that takes the size request answers at once; not
        // showing the short screen first spares a flash of it. One that
        // answers nothing costs the wait.
        wait_for_answers(150, asked_size_, ask_version);
    }
    if (ask_version) {  // nothing is drawn yet
        presenter_ = Presenter(mode, charset_, answered_caps(term, version_, secondary_));
        presenter_.set_size(cols_, rows_);
    }
    // Few colours: the terminal's own blue and grey are not the screens'.
    // Where it answers a palette query, its 16 colours are set (on the reply;
    // in more colours only the title page's pulse sets one) and what it told
    // is set back at exit. The title page's probe waits for an answer that
    // comes after these, so the palette is in place before it.
    bool linux_console = term && std::string_view(term).starts_with("linux");  // VGA colours already
    if (mode != ColorMode::mono && !linux_console) {
        std::string q = palette_query_osc();
        write_all(tty.out, q.data(), q.size());
    }
}

// Waits at most ms for the answers to the start's queries: to a size
// request, a resize or the size report; to the version queries, the primary
// attributes after them. Keys typed meanwhile are kept.
void Terminal::wait_for_answers(int ms, bool size, bool version) {
    size_reported_ = attributes_seen_ = false;
    auto answered = [&] { return (!size || size_reported_) && (!version || attributes_seen_); };
    uint64_t until = now_ms() + static_cast<uint64_t>(ms);
    for (uint64_t now = now_ms(); now < until && !answered(); now = now_ms()) {
        pollfd fds[2] = {{tty.in, POLLIN, 0}, {tty.wake_r, POLLIN, 0}};
        int n = ::poll(fds, 2, static_cast<int>(until - now));
        if (n < 0 && errno != EINTR) return;
        if (n <= 0) continue;
        if (fds[1].revents & POLLIN) {  // resized, or a signal to act on
            take_signals();
            size_reported_ = true;
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hang_up();
        if (fds[0].revents & POLLIN) read_input();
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
    if (!tty.active || !tty.in_front) return;  // suspended or in the background
    if (too_small_) {
        if (!message_shown_) {
            std::string s = too_small_screen(cols_, rows_);
            write_all(tty.out, s.data(), s.size());
            message_shown_ = true;
        }
        return;
    }
    if (graphics_) {
        // A key typed meanwhile (Esc still within its delay too) is taken
        // before another image is made, which can take a while.
        read_pending();
        if (decoder_.ready(now_ms()) || decoder_.deadline()) return;
        if (!palette_due_.empty()) {
            write_all(tty.out, palette_due_.data(), palette_due_.size());
            palette_due_.clear();
        }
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
        put_back_palette_entries();
        if (graphics_) {
            std::string s = graphics_->leave();
            write_all(tty.out, s.data(), s.size());
        }
        graphics_.reset();
        fb_ = nullptr;
        presenter_.invalidate();
        return true;
    }
    graphics_ = start_terminal_graphics(tty.in, tty.out, mode_, charset_ == Charset::utf8, decoder_,
                                        [this](const TerminalReply& r) { take_reply(r); });
    take_replies();
    fb_ = graphics_ ? fb : nullptr;
    // A terminal that understood none of the probe may have shown some of
    // it as text: the cells are drawn afresh.
    if (!graphics_) presenter_.invalidate();
    return graphics_ != nullptr;
}

bool Terminal::set_palette_entry(int index, uint8_t r, uint8_t g, uint8_t b) {
    if (!graphics_ || index < 0 || index > 15 || !tty.palette_set) return false;
    if (decoder_.palette_replies()[static_cast<size_t>((index & 8) | ansi_base(index & 7))].empty()) return false;
    if (!graphics_->show_live_by_palette()) return false;
    palette_due_ += palette_entry_osc(index, {r, g, b});
    palette_changed_ = static_cast<uint16_t>(palette_changed_ | 1u << index);
    return true;
}

// The colours the graphics set, back to what the screens show: the text
// palette in few colours, else what the terminal told.
void Terminal::put_back_palette_entries() {
    palette_due_.clear();
    std::string s;
    for (int i = 0; i < 16; ++i) {
        if (!(palette_changed_ & 1u << i)) continue;
        if (mode_ == ColorMode::ansi16 || mode_ == ColorMode::ansi8) {
            s += palette_entry_osc(i, dos_palette[static_cast<size_t>(i)]);
        } else {
            int entry = (i & 8) | ansi_base(i & 7);
            s += palette_told_osc(entry, decoder_.palette_replies()[static_cast<size_t>(entry)]);
        }
    }
    palette_changed_ = 0;
    if (tty.active) write_all(tty.out, s.data(), s.size());
}

void Terminal::present() {
    take_signals();
    draw();
}

bool Terminal::read_input(bool wait) {
    uint8_t buf[4096];
    // A read after a poll can be held up too: in the background it stops
    // the program until fg, whose resume then ends it, so that the screen is
    // drawn before the next key.
    ssize_t n = block_in_read_ ? wait_read(tty.in, buf, sizeof buf, tty.woken) : ::read(tty.in, buf, sizeof buf);
    if (n < 0 && wait && errno == EAGAIN) {
        block_in_read_ = false;  // a terminal set not to block (shared with another program): the wait polls
        return false;
    }
    // A read after poll reported input, or one that blocked: nothing read
    // means the terminal has gone (even with SIGHUP ignored, as under nohup).
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) hang_up();
    if (n < 0) return false;
    if (wait) warm_key_path();  // a key that ended a wait finds its code out of the caches
    last_read_ticks_ = ticks();
    decoder_.feed(buf, static_cast<size_t>(n), KEY_CLOCK);
    take_replies();
    return true;
}

// Acts on the terminal's answers among the input.
void Terminal::take_replies() {
    while (auto r = decoder_.poll_reply()) take_reply(*r);
    if (!decoder_.take_palette_reply()) return;
    int next = 1 - tty.back_now;
    tty.palette_back[next].set(palette_restore_osc(decoder_.palette_replies()));
    tty.back_now = next;
    if (!tty.palette_set) {
        tty.palette_set = true;  // first, so a signal from here on puts it back
        write_all(tty.out, tty.palette.bytes, tty.palette.len);
    }
}

// An answer to a query: those of the graphics probe that come after its
// wait are of no more use.
void Terminal::take_reply(const TerminalReply& r) {
    switch (r.kind) {
    case TerminalReply::Kind::text_area: size_reported_ = true; break;
    case TerminalReply::Kind::attributes: attributes_seen_ = true; break;
    case TerminalReply::Kind::version: version_ = r.text; break;
    case TerminalReply::Kind::secondary: secondary_ = r.numbers; break;
    default: break;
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
        std::optional<int> k = decoder_.poll(KEY_CLOCK);
        if (!k) return k;
        if (*k == KeyDecoder::REFUSED) {
            presenter_.set_note(REFUSED_NOTE);  // until the next key
            continue;
        }
        presenter_.clear_note();  // a note stands until the next key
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
    // typed within a moment of the last read wait for the next poll.
    if (ticks() - last_read_ticks_ >= MOMENT_TICKS) read_pending();
    for (;;) {
        if (auto k = take_key()) return *k;
        if (!tty.in_front) look_for_front();
        present();  // once a wait: the frame, a note set or cleared, a resume
        if (block_in_read_ && tty.active && tty.in_front && !decoder_.deadline()) {
            // Blocked in the read itself: a poll first would cost a system
            // call and a wake-up more per key. A signal ends the wait. Not
            // in the background, where a read would stop the program.
            read_input(true);
            continue;
        }
        pollfd fds[2] = {{tty.in, POLLIN, 0}, {tty.wake_r, POLLIN, 0}};
        int n = ::poll(fds, 2, key_timeout(tty.in_front ? -1 : FRONT_LOOK_MS));
        if (n < 0 && errno != EINTR) hang_up();
        if (n <= 0) continue;
        if (fds[0].revents & POLLIN) warm_key_path();  // while the read runs
        if (fds[1].revents & POLLIN) present();
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hang_up();
        if (fds[0].revents & POLLIN) read_input();
    }
}

// fg brings a job that runs in the background to the front without a
// signal (only a stopped one is resumed): the terminal is taken back and
// drawn once it is ours again.
void Terminal::look_for_front() {
    take_front();
    if (tty.in_front) invalidate_screen();
}

int Terminal::key_timeout(int limit) const {
    auto d = decoder_.deadline();
    if (!d) return limit;
    const uint64_t now = now_ms();
    const int left = *d > now ? static_cast<int>(*d - now) : 0;
    return limit < 0 ? left : std::min(limit, left);
}

bool Terminal::key_waiting() {
    present();
    read_pending();
    return !too_small_ && decoder_.ready(KEY_CLOCK);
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
        pollfd fds[2] = {{tty.in, POLLIN, 0}, {tty.wake_r, POLLIN, 0}};
        if (::poll(fds, 2, key_timeout(static_cast<int>(until - now))) < 0 && errno != EINTR) hang_up();
    }
}

}  // namespace platform
