#include "platform/terminal.h"
#include "rtd/program.h"

int main(int argc, char** argv) {
    platform::TerminalProgram prog{
        "rtd",
        KAVEX_VERSION,
        "Usage: rtd [--color=MODE] [TABLEFILE]\n"
        "Ohmtable: resistance/temperature tables for RTD sensors.\n"
        "  TABLEFILE      a table file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --help         show this help and exit\n"
        "  --version      show the version and exit\n"
        "Printer ports (environment):\n"
        "  KAVEX_LPT1, KAVEX_LPT2, KAVEX_COM1, KAVEX_COM2\n"
        "                 a device or file path, or |COMMAND ARGS for a spooler\n"
        "                 (for example KAVEX_LPT1='|lp -d office'); by default LPT1\n"
        "                 is /dev/usb/lp0 or /dev/lp0, LPT2 /dev/usb/lp1 or /dev/lp1,\n"
        "                 COM1 /dev/ttyS0, COM2 /dev/ttyS1\n",
        [](int c, char** v) { rtd::rtd_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
