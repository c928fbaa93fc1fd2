#include "platform/terminal.h"
#include "watt/program.h"

int main(int argc, char** argv) {
    platform::TerminalProgram prog{
        "watt",
        KAVEX_VERSION,
        "Usage: watt [-h] [-V] [--color=MODE] [--] [WORKSHEET]\n"
        "Heater Sizer: estimates the heater power a device needs.\n"
        "  WORKSHEET      a worksheet file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n",
        [](int c, char** v) { watt::watt_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
