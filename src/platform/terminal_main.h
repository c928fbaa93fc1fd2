// A program's main on the terminal:
//
//     int main(int argc, char** argv) {
//         return platform::terminal_main(argc, argv, {"prog", VERSION,
//             "Usage: prog [--color=MODE] [FILE]\n...", [](int c, char** v) { ... }});
//     }
#pragma once
#include <functional>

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

}  // namespace platform
