#include <iostream>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "platform/ports_usage.h"
#include "platform/terminal_main.h"
#include "rtd/batch.h"
#include "rtd/program.h"

int main(int argc, char** argv) {
    // A table, conversion or list asked for on the command line needs no
    // terminal: it works in pipes, cron jobs and CI.
    if (rtd::batch_requested(argc, argv)) {
        platform::OutStream std_out;
        std_out.adopt(1, "");  // standard output
        return rtd::batch_main(std::vector<std::string>(argv + 1, argv + argc), std_out, std::cerr, std::cin);
    }
    // The options without the screen come from the table that reads them.
    const std::string usage =
        "Usage: rtd [-h] [-V] [--color=MODE] [--no-title] [--] [TABLEFILE]\n"
        "       rtd (--table CODE | TABLEFILE) [TABLE OPTIONS] [--format F] [--output FILE]\n"
        "       rtd (--table CODE | TABLEFILE) (--temperature | --resistance) VALUE... [-]\n"
        "       rtd --fit FILE|- [--model M] [--r-tpw X] [--save-tbl FILE] [TABLE OPTIONS]\n"
        "       rtd --list [--unit C|F] [--format F] [--output FILE]\n"
        "Ohmtable: resistance/temperature tables for RTD sensors.\n"
        "  TABLEFILE      a table file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --no-title     start without the title page (also KAVEX_NO_TITLE=1)\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "Without the screen (any of these options; output on standard output):\n" +
        rtd::batch_options_help() +
        "  A number takes a decimal point or comma (123,4), but a point in a list.\n"
        "  A refused value is an empty answer, its reason on standard error.\n"
        "  Exit status 0 done, 1 a bad value or file, 2 bad usage. Example:\n"
        "  rtd --table PK --unit F --format csv > pk.csv\n"
        "H in the program shows the help. Sample table files open by name from\n"
        "any directory:  rtd PT100.TBL   (also PT100R0.TBL)\n"
        PORTS_USAGE(RTD_PORT_VARIABLES);
    platform::TerminalProgram prog{
        "rtd",
        KAVEX_VERSION,
        usage.c_str(),
        [](int c, char** v) { rtd::rtd_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
