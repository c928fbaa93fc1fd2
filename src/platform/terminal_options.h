// What the command line and the environment say about the terminal: the
// options every program takes, the colour mode, what the terminal can do
// beyond the basics, the Esc delay. Pure.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/frontend.h"
#include "platform/presenter.h"

namespace platform {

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
// Whether to ask the terminal who it is (XTVERSION, DA2): an xterm-* that
// none of its variables names, as over ssh, outside any multiplexer (which
// might show the query).
bool version_query_wanted(const char* term, const char* tmux, const char* sty, const char* xterm_version,
                          const char* vte_version);
// What the terminal's answers prove it does: its XTVERSION name ("XTerm(390)"
// stands for XTERM_VERSION) and its DA2 numbers (65;version for a VTE, as
// VTE_VERSION); nothing more than TERM alone gives for any other answer.
PresenterCaps answered_caps(const char* term, std::string_view version, const std::vector<int>& secondary);
// Whether the terminal could grant a request for another size: not in a
// multiplexer's pane (TMUX, STY, either may be null), sized by the multiplexer.
bool size_request_possible(const char* tmux, const char* sty);
// ESCDELAY in milliseconds; 50 when unset or not a number from 0 to 10000.
int esc_delay(const char* env);

}  // namespace platform
