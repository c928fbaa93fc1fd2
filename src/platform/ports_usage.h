// The port variables as both programs' --help lists them; a literal, so
// each program's usage text is one string.
#pragma once

#define KAVEX_PORTS_USAGE                                                          \
    "Printer ports (environment):\n"                                               \
    "  KAVEX_LPT1, KAVEX_LPT2, KAVEX_COM1, KAVEX_COM2\n"                            \
    "                 a device or file path, or |COMMAND ARGS for a spooler\n"     \
    "                 (for example KAVEX_LPT1='|lp -d office'); by default LPT1\n" \
    "                 is /dev/usb/lp0 or /dev/lp0, LPT2 /dev/usb/lp1 or /dev/lp1,\n" \
    "                 COM1 /dev/ttyS0, COM2 /dev/ttyS1\n"                        \
    "  KAVEX_LPT1_CHARSET ... KAVEX_COM2_CHARSET\n"                              \
    "                 cp437 or utf-8: what the port's jobs are written in; a\n" \
    "                 spooler gets utf-8 (UTF-8, \\n line ends, as the disk\n"  \
    "                 files), a device or file cp437 (CP437 bytes, CR LF)\n"
