// A program running in a pseudo-terminal, its output read back through a
// terminal emulator library so that tests see what a user would see.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

class PtyTerminal {
public:
    // utf8 false: the emulator reads bytes as a terminal in a Latin-1 or
    // ASCII locale does.
    PtyTerminal(int cols, int rows, bool utf8 = true);
    ~PtyTerminal();

    // Starts path with args in a clean environment: a fixed PATH and
    // LANG=C.UTF-8, then the entries of env ("NAME=value"), which win.
    void spawn(const std::string& path, const std::vector<std::string>& args,
               const std::vector<std::string>& env);

    // Behave as xterm does: take a size request (CSI 8;rows;cols t), answer
    // a palette query (OSC 4 with "?").
    void honour_size_requests(bool on) { honour_size_ = on; }
    void answer_palette_queries(bool on) { answer_palette_ = on; }
    // Answer the size report (CSI 18 t) with the rows and columns, as xterm does.
    void answer_size_reports(bool on) { answer_size_ = on; }
    // Answer who it is: XTVERSION (CSI > q) with the name, DA2 (CSI > c)
    // with the numbers. The primary attributes (CSI c) are always answered,
    // with xterm's.
    void answer_identity(const std::string& name, const std::string& secondary) {
        identity_ = {name, secondary};
        answer_identity_ = true;
    }
    // The colour it tells for a palette entry: a user's own, one for each.
    static std::string palette_colour(int index);
    // Every byte the program has written.
    const std::string& output() const { return output_; }

    void send(const std::string& bytes);
    void resize(int cols, int rows);
    void signal(int sig);
    // Closes our side, as a terminal window that is closed does.
    void hang_up();

    // Reads output until pred holds or the wait runs out; true when it held.
    bool wait_for(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool wait_for_text(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Reads whatever arrives for a short while.
    void drain(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));

    // Waits for the program to end; its wait status, or -1 if it did not end.
    int wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(10));

    std::string row_text(int row) const;  // 0-based row, UTF-8
    std::string text(int col, int row, int len) const;  // len cells from col
    std::string screen_text() const;
    Rgb fg(int col, int row) const;
    Rgb bg(int col, int row) const;
    bool reverse(int col, int row) const;
    int rows() const { return rows_; }
    bool altscreen() const { return altscreen_; }
    bool cursor_visible() const { return cursor_visible_; }

    // The line discipline flags of the terminal as the program left them.
    bool canonical_mode() const;
    bool echo_mode() const;

    int master() const { return master_; }
    pid_t pid() const { return pid_; }

private:
    bool pump(int timeout_ms);
    void answer(size_t from);
    static int on_prop(int prop, void* val, void* user);

    int cols_, rows_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool altscreen_ = false;
    bool cursor_visible_ = true;
    bool honour_size_ = false, answer_palette_ = false, answer_size_ = false, answer_identity_ = false;
    std::pair<std::string, std::string> identity_;
    std::string output_;
    std::string held_;  // the start of a UTF-8 character the last read cut
    size_t size_answered_ = 0, palette_answered_ = 0, report_answered_ = 0, identity_answered_ = 0;  // the end of the last request answered
};
