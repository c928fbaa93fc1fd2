#include "platform/terminal.h"
#include "watt/program.h"

int main(int argc, char** argv) {
    platform::TerminalProgram prog{
        "watt",
        KAVEX_VERSION,
        "Usage: watt [--color=MODE] [WORKSHEET]\n"
        "Heater Sizer: estimates the heater power a device needs.\n"
        "  WORKSHEET      a worksheet file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --help         show this help and exit\n"
        "  --version      show the version and exit\n"
        "Printer ports (environment):\n"
        "  KAVEX_LPT1, KAVEX_LPT2, KAVEX_COM1, KAVEX_COM2\n"
        "                 a device or file path, or |COMMAND ARGS for a spooler\n"
        "                 (for example KAVEX_LPT1='|lp -d office'); by default LPT1\n"
        "                 is /dev/usb/lp0 or /dev/lp0, LPT2 /dev/usb/lp1 or /dev/lp1,\n"
        "                 COM1 /dev/ttyS0, COM2 /dev/ttyS1\n",
        [](int c, char** v) { watt::watt_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
