#include "platform/ports_usage.h"
#include "platform/terminal.h"
#include "watt/program.h"

int main(int argc, char** argv) {
    platform::TerminalProgram prog{
        "watt",
        KAVEX_VERSION,
        "Usage: watt [-h] [-V] [--color=MODE] [--no-title] [--] [WORKSHEET]\n"
        "Heater Sizer: estimates the heater power a device needs.\n"
        "  WORKSHEET      a worksheet file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --no-title     start without the title page (also KAVEX_NO_TITLE=1)\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "F2 in the program shows the instructions. Example worksheets, explained\n"
        "there as Example 1 to 6, open by name from any directory:\n"
        "  watt REFLOW.WAT   (also DISTILL, LENS, OUTDOOR, LCD and WAX .WAT)\n"
        KAVEX_PORTS_USAGE,
        [](int c, char** v) { watt::watt_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
