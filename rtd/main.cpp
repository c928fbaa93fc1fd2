#include <iostream>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "platform/ports_usage.h"
#include "platform/terminal.h"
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
    platform::TerminalProgram prog{
        "rtd",
        KAVEX_VERSION,
        "Usage: rtd [-h] [-V] [--color=MODE] [--no-title] [--] [TABLEFILE]\n"
        "       rtd (--table CODE | TABLEFILE) [TABLE OPTIONS] [--format F] [--output FILE]\n"
        "       rtd (--table CODE | TABLEFILE) (--temperature | --resistance) VALUE... [-]\n"
        "       rtd --list [--unit C|F] [--format F] [--output FILE]\n"
        "Ohmtable: resistance/temperature tables for RTD sensors.\n"
        "  TABLEFILE      a table file to load at start, opened as typed\n"
        "  --color=MODE   truecolor, 256, 16, 8 or mono (default: detected)\n"
        "  --no-title     start without the title page (also KAVEX_NO_TITLE=1)\n"
        "  -h, --help     show this help and exit\n"
        "  -V, --version  show the version and exit\n"
        "Without the screen (any of these options; output on standard output):\n"
        "  --table CODE         the catalogue table CODE (see --list)\n"
        "  --list               the catalogue: code, element, R0, TCR, range, description\n"
        "  --unit C|F           temperature unit (default C, or the table file's)\n"
        "  --step 0.1|1|10      step of the left column (default 1)\n"
        "  --from N, --to N     range in whole degrees of the unit (default the table's)\n"
        "  --type tr|rt         temperature to resistance (default) or the reverse\n"
        "  --format F           text (the single-column .RTD layout), csv, tsv or json\n"
        "  --digits N           decimals of computed values in csv, tsv, json and\n"
        "                       conversions (default: the screen's)\n"
        "  --output FILE        write to FILE instead of standard output (- for it)\n"
        "  --temperature V...   convert temperatures to resistances, as quick calc does;\n"
        "  --resistance V...    or resistances to temperatures; - reads one a line\n"
        "  --r0 X               custom R0, 0.99 to 6000 ohms\n"
        "  --cvd A,B,C          custom Callendar-Van Dusen coefficients\n"
        "  --its90 A4,B4,A8,B8  custom ITS-90 deviation coefficients\n"
        "  A number takes a decimal point or comma (123,4), but a point in a list.\n"
        "  A refused value is an empty answer, its reason on standard error.\n"
        "  Exit status 0 done, 1 a bad value or file, 2 bad usage. Example:\n"
        "  rtd --table PK --unit F --format csv > pk.csv\n"
        "H in the program shows the help. Sample table files open by name from\n"
        "any directory:  rtd PT100.TBL   (also PT100R0.TBL)\n"
        KAVEX_PORTS_USAGE,
        [](int c, char** v) { rtd::rtd_main(c, v); },
    };
    return platform::terminal_main(argc, argv, prog);
}
