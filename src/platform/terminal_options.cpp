#include "platform/terminal_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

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

bool version_query_wanted(const char* term, const char* tmux, const char* sty, const char* xterm_version,
                          const char* vte_version) {
    auto set = [](const char* v) { return v && *v; };
    std::string_view t = term ? term : "";
    return t.starts_with("xterm") && t != "xterm-kitty" && !set(tmux) && !set(sty) && !set(xterm_version) &&
           !set(vte_version);
}

PresenterCaps answered_caps(const char* term, std::string_view version, const std::vector<int>& secondary) {
    std::string xterm = version.starts_with("XTerm(") ? std::string(version) : "";
    std::string vte = secondary.size() >= 2 && secondary[0] == 65 ? std::to_string(secondary[1]) : "";
    return presenter_caps(term, nullptr, nullptr, xterm.c_str(), vte.c_str());
}

bool size_request_possible(const char* tmux, const char* sty) { return !(tmux && *tmux) && !(sty && *sty); }

int esc_delay(const char* env) {
    if (!env || !*env) return 50;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(env, &end, 10);
    if (errno || *end || v < 0 || v > 10000) return 50;
    return static_cast<int>(v);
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

}  // namespace platform
