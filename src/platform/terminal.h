// The real front end: the controlling terminal in raw mode, shown through the
// Presenter and read through the KeyDecoder, in the character set of the
// user's locale. The terminal is put back as it was on every way out: a
// normal end, a fatal signal, SIGTERM, SIGHUP, SIGINT, SIGQUIT (re-raised
// through the handler installed before ours, so the parent sees the signal),
// with its modes, palette, title and size. Ctrl-C is a key; Ctrl-Z suspends
// where a shell can resume the program (it redraws on resume) and is refused
// on the bottom line elsewhere. A terminal of 24 lines shows the short
// screen (after asking for 25); a smaller one shows a "too small" message,
// dropping keys but F10, Esc and Ctrl-C, which leave, until it is enlarged.
//
// A program's main is one call:
//
//     int main(int argc, char** argv) {
//         return platform::terminal_main(argc, argv, {"watt", KAVEX_VERSION,
//             "Usage: watt [--color=MODE] [FILE]\n...", [](int c, char** v) { ... }});
//     }
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/frontend.h"
#include "platform/keydecoder.h"
#include "platform/presenter.h"

namespace platform {

struct TerminalProgram {
    const char* name;
    const char* version;
    const char* usage;  // printed as is by --help, so it lists --color too
    std::function<void(int argc, char** argv)> run;
};

// Handles -h/--help and -V/--version (status 0) and takes --color=MODE out
// of the arguments; an unknown option or MODE gives a one-line usage error
// on standard error and status 2. "--" ends the options. Refuses with status 1 when standard
// input or output is not a terminal or TERM is unset, empty or "dumb".
// Otherwise runs prog.run on the terminal with the remaining arguments and
// returns 0 when it returns, the terminal restored.
int terminal_main(int argc, char** argv, const TerminalProgram& prog);

// The command line as terminal_main sees it.
struct TerminalOptions {
    enum Action { run, help, version, bad_color, bad_option } action = run;
    std::optional<ColorMode> color;  // forced by --color=MODE
    const char* bad_arg = nullptr;   // the argument refused
    bool no_title = false;           // --no-title
    std::vector<char*> args;         // argv[0] and the arguments left, null-ended
};
TerminalOptions parse_terminal_options(int argc, char** argv);
// The first -h, --help, -V or --version before "--", or null: it answers
// whatever other options stand beside it.
char* help_or_version(int argc, char** argv);

// --color=MODE names: truecolor, 256, 16, 8, mono.
std::optional<ColorMode> parse_color_mode(std::string_view name);
// Whether TERM names a terminal we can drive.
bool term_usable(const char* term);
// The colour mode from NO_COLOR, COLORTERM and TERM (any may be null).
ColorMode detect_color_mode(const char* term, const char* colorterm, const char* no_color);
// What the terminal is known to do beyond the basics, from TERM and the
// variables its emulator or multiplexer sets (TMUX, STY, XTERM_VERSION,
// VTE_VERSION); nothing for a terminal not recognised.
PresenterCaps presenter_caps(const char* term, const char* tmux, const char* sty, const char* xterm_version,
                             const char* vte_version);
// ESCDELAY in milliseconds; 50 when unset or not a number from 0 to 10000.
int esc_delay(const char* env);

class GraphicsEncoder;

class Terminal final : public Frontend {
public:
    // Takes over the controlling terminal (raw mode, alternate screen,
    // signal handlers). Throws std::runtime_error when there is none. Only
    // one exists at a time.
    Terminal(ColorMode mode, int esc_delay_ms);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int next_key() override;
    bool key_waiting() override;
    void present() override;
    void pause(int ms) override;
    bool wait_key(int ms) override;
    [[noreturn]] void end(int status, const char* message) override;
    ColorMode color_mode() const override { return mode_; }
    bool show_graphics(const Framebuffer* fb) override;
    bool wants_title() const override { return title_; }
    void skip_title() { title_ = false; }

    // Puts the terminal back as it was found; harmless when already done.
    void restore();

private:
    void take_signals();
    void draw();
    void read_size();
    void invalidate_screen();
    bool read_input();
    void take_replies();
    void read_pending();
    std::optional<int> take_key();
    void suspend();

    ColorMode mode_;
    Charset charset_;
    KeyDecoder decoder_;
    Presenter presenter_;
    int cols_ = SCREEN_COLS, rows_ = SCREEN_ROWS;
    bool too_small_ = false;
    bool message_shown_ = false;
    bool title_ = true;
    const Framebuffer* fb_ = nullptr;  // shown in place of the cells, with graphics_
    std::unique_ptr<GraphicsEncoder> graphics_;
    bool asked_size_ = false;  // for 80x25, at start
    int first_cols_ = 0, first_rows_ = 0;
    uint64_t last_read_ms_ = 0;  // when input was last read
};

}  // namespace platform
