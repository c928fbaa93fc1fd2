#include <iostream>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "platform/ports_usage.h"
#include "platform/terminal.h"
#include "watt/batch.h"
#include "watt/program.h"

int main(int argc, char** argv) {
    // A report or totals asked for on the command line need no terminal:
    // they work in pipes, cron jobs and CI.
    if (watt::batch_requested(argc, argv)) {
        platform::OutStream std_out;
        std_out.adopt(1, "");  // standard output
        return watt::batch_main(std::vector<std::string>(argv + 1, argv + argc), std_out, std::cerr);
    }
    platform::TerminalProgram prog{
        "watt",
        KAVEX_VERSION,
        "Usage: watt [-h] [-V] [--color=MODE] [--no-title] [--] [WORKSHEET]\n"
        "       watt WORKSHEET (--report [--width N] | --totals | --format F) [--recalc]\n"
        "            [--output FILE]\n"
        "Heater Sizer: estimates the heater power a device needs.\n"
        "  WORKSHEET      a worksheet file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --no-title     start without the title page (also KAVEX_NO_TITLE=1)\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "Without the screen (any of these options; output on standard output):\n"
        "  --report       the printed report, as the .PRT file (the default)\n"
        "  --width N      characters per line of the report, 50 to 999\n"
        "                 (default: the worksheet's printer setting)\n"
        "  --format F     text (the report), or csv, tsv or json: every column's\n"
        "                 rows and the three totals under fixed keys, in the\n"
        "                 units the keys name (ambient_temp_f, mass_lb, heat_w)\n"
        "  --totals       just the three totals (text, csv, tsv or json)\n"
        "  --recalc       recalculate every column first (default: the saved values)\n"
        "  --output FILE  write to FILE instead of standard output (- for it)\n"
        "  Exit status 0 done, 1 a bad value or file, 2 bad usage. Example:\n"
        "  watt DISTILL.WAT --totals\n"
        "F2 in the program shows the instructions. Example worksheets, explained\n"
        "there as Example 1 to 6, open by name from any directory:\n"
        "  watt REFLOW.WAT   (also DISTILL, LENS, OUTDOOR, LCD and WAX .WAT)\n"
        KAVEX_PORTS_USAGE,
        [](int c, char** v) { watt::watt_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
