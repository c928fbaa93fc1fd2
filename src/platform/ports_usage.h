// The port variables as --help lists them, for the prefix P the program
// gives use_port_variables; a literal, so a usage text is one string.
#pragma once

#define PORTS_USAGE(P)                                                             \
    "Printer ports (environment):\n"                                               \
    "  " P "LPT1, " P "LPT2, " P "COM1, " P "COM2\n"                                \
    "                 a device or file path, or |COMMAND ARGS for a spooler\n"     \
    "                 (for example " P "LPT1='|lp -d office'); by default LPT1\n"  \
    "                 is /dev/usb/lp0 or /dev/lp0, LPT2 /dev/usb/lp1 or /dev/lp1,\n" \
    "                 COM1 /dev/ttyS0, COM2 /dev/ttyS1\n"                        \
    "  " P "LPT1_CHARSET ... " P "COM2_CHARSET\n"                                \
    "                 cp437 or utf-8: what the port's jobs are written in; a\n" \
    "                 spooler gets utf-8 (UTF-8, \\n line ends, as the disk\n"  \
    "                 files), a device or file cp437 (CP437 bytes, CR LF)\n"
