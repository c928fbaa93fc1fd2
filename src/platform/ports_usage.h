// The port variables as both programs' --help lists them; a literal, so
// each program's usage text is one string.
#pragma once

#define KAVEX_PORTS_USAGE                                                          \
    "Printer ports (environment):\n"                                               \
    "  KAVEX_LPT1, KAVEX_LPT2, KAVEX_COM1, KAVEX_COM2\n"                            \
    "                 a device or file path, or |COMMAND ARGS for a spooler\n"     \
    "                 (for example KAVEX_LPT1='|lp -d office'); by default LPT1\n" \
    "                 is /dev/usb/lp0 or /dev/lp0, LPT2 /dev/usb/lp1 or /dev/lp1,\n" \
    "                 COM1 /dev/ttyS0, COM2 /dev/ttyS1\n"
