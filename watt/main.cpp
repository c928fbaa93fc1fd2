#include <iostream>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "platform/ports_usage.h"
#include "platform/terminal_main.h"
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
    // The options without the screen come from the table that reads them.
    const std::string usage =
        "Usage: watt [-h] [-V] [--color=MODE] [--no-title] [--] [WORKSHEET]\n"
        "       watt WORKSHEET (--report [--width N] | --totals | --format F) [--recalc]\n"
        "            [--output FILE]\n"
        "       watt WORKSHEET --heater [--margin PCT] [--volts V] [--phase PHASE]\n"
        "            [--elements N] [--element-area A] [--format text|json]\n"
        "            [--output FILE]\n"
        "       watt WORKSHEET --heatup [--watts P] [--margin PCT] [--model M]\n"
        "            [--unit F|C] [--format csv|json|svg] [--output FILE]\n"
        "Heater Sizer: estimates the heater power a device needs.\n"
        "  WORKSHEET          a worksheet file to load at start, opened as typed\n"
        "  --color=MODE       truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --no-title         start without the title page (also KAVEX_NO_TITLE=1)\n"
        "  -h, --help         show this help and exit\n"
        "  -V, --version      show the version and exit\n"
        "Without the screen (any of these options; output on standard output):\n" +
        watt::batch_options_help() +
        "  Exit status 0 done (also when a heat-up curve never reaches the final\n"
        "  temperature, which standard error then says), 1 a bad value or file,\n"
        "  2 bad usage. Examples:\n"
        "  watt DISTILL.WAT --totals\n"
        "  watt DISTILL.WAT --heater --volts 480 --phase 3delta --elements 3\n"
        "  watt REFLOW.WAT --heatup --format svg --output heat.svg\n"
        "F2 in the program shows the instructions. Example worksheets, explained\n"
        "there as Example 1 to 6, open by name from any directory:\n"
        "  watt REFLOW.WAT   (also DISTILL, LENS, OUTDOOR, LCD and WAX .WAT)\n"
        PORTS_USAGE(WATT_PORT_VARIABLES);
    platform::TerminalProgram prog{
        "watt",
        KAVEX_VERSION,
        usage.c_str(),
        [](int c, char** v) { watt::watt_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
