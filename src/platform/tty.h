// The controlling terminal and the signals: raw mode, the alternate screen
// and what else was changed on the terminal, put back by one restore path
// that a normal exit and every signal handler take; suspending and
// resuming; whether a shell could resume a stop at all. The state lives in
// one record set up before the handlers are installed, so that they need
// nothing but write() and tcsetattr().
#pragma once
#include <termios.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

// A sequence kept for the signal handlers, set up before they may use it.
struct TtySeq {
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
    TtySeq palette, size_back, palette_back[2];
    std::atomic<int> back_now{0};
    std::atomic<bool> palette_set{false}, resized{false}, title_pushed{false};
    std::atomic<bool> woken{false};  // set before each write to the self-pipe
    // The terminal's foreground is ours, as the last resume found: elsewhere
    // a read of it would stop the program (or fail).
    std::atomic<bool> in_front{true};
};
static_assert(std::atomic<bool>::is_always_lock_free);

// The terminal in use; in and out are -1 while there is none.
extern Tty tty;

// Writes all of p, waiting while the terminal is busy; gives up when it is gone.
void write_all(int fd, const char* p, size_t n);
// Raw mode and the alternate screen, with the palette set where it was.
void enter_raw();
// Notes whether the terminal's foreground is ours (in_front); if it is and
// raw mode was left, takes it again. True when it did. Async-signal-safe.
bool take_front();
// The one restore path; async-signal-safe and harmless when already done.
void leave_raw();
// The modes raw mode makes of t.
termios raw_mode(termios t);
// Installs the signal handlers (and, once, the restore at exit); signals the
// user had ignored stay ignored.
void install_handlers();
void remove_handlers();
// Dies as a hangup would kill us: the terminal is gone.
[[noreturn]] void hang_up();
// Milliseconds of a monotonic clock.
uint64_t now_ms();
// A count that grows with time, to tell cheaply that a moment has passed:
// the processor's time-stamp counter where it has one (nothing is read from
// memory, while a clock read after a pause costs microseconds), else
// milliseconds. MOMENT_TICKS of them make well under a millisecond.
uint64_t ticks();
extern const uint64_t MOMENT_TICKS;
// Whether a stop would be seen through: a job-control shell above us waits
// to resume us.
bool can_be_resumed();

}  // namespace platform
