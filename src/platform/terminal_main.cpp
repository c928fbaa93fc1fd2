/*
 * Turns the command line and environment into a running terminal session. Options are settled
 * first, so help, version and usage errors are answered even when output is piped. Only then are
 * the descriptors and TERM checked, and the Terminal is built last because its constructor takes
 * over the screen. It is passed to set_frontend before prog.run and withdrawn afterwards, while
 * the object still exists.
 */
#include "platform/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/terminal.h"
#include "platform/terminal_options.h"

namespace platform {

int terminal_main(int argc, char** argv, const TerminalProgram& prog) {
    // For "prog --bogus --help" the parser is given just argv[0] and "--help", so the bad option
    // before it raises no error.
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
        // Without a newline, find gives npos and substr keeps the whole text.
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
    if (o.no_title) t->skip_title();
    set_frontend(t.get());
    // The closing null is not counted: "prog --color=8 a.txt" leaves three entries, so argc is 2.
    prog.run(static_cast<int>(o.args.size()) - 1, o.args.data());
    t->restore();
    set_frontend(nullptr);
    return 0;
}

}  // namespace platform
