#include "platform/ports_usage.h"
#include "platform/terminal.h"
#include "rtd/program.h"

int main(int argc, char** argv) {
    platform::TerminalProgram prog{
        "rtd",
        KAVEX_VERSION,
        "Usage: rtd [-h] [-V] [--color=MODE] [--no-title] [--] [TABLEFILE]\n"
        "Ohmtable: resistance/temperature tables for RTD sensors.\n"
        "  TABLEFILE      a table file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --no-title     start without the title page (also KAVEX_NO_TITLE=1)\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "H in the program shows the help. Sample table files open by name from\n"
        "any directory:  rtd PT100.TBL   (also PT100R0.TBL)\n"
        KAVEX_PORTS_USAGE,
        [](int c, char** v) { rtd::rtd_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
