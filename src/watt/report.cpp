#include "watt/report.h"

#include "dialogs/filename.h"
#include "dialogs/print_channel.h"
#include "dialogs/printer_settings.h"
#include "tool/box.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/column.h"
#include "watt/screen.h"
#include "watt/totals.h"

namespace watt {

namespace {

using dialogs::printset;

constexpr dialogs::print_layout LAYOUT = {
    {48, 5, 77, 12, 49, 6},
    {48, 9, 79, 11, 74, 10},
    {48, 10, 79, 12, 74, 11},
    {48, 11, 78, 14, 49, 12},
    {48, 12, 68, 17, 49, 13},
    50,
    30,
    999,
    " Must have at least 50 characters per line ",
    " Must have at least 30 lines per page ",
    {46, 6, 79, 11, 47, 7},
    "Prints data to disk.",
    "\n{F}ilename (*.PRT): @\nP{a}th:             @\n",
    false,
    {48, 10, 60, 12, 49, 56, 10, 50, 11},
    {48, 11, 70, 13, 49, 66, 11, 50, 12, 18},
    put_msg_text,
    print_to_output,
    print_to_disk,
};

constexpr int ROWS_PER_BLOCK = 21;  // two heading rows, eighteen rows, a blank line
// What a block takes on paper: a blank line and its twenty rows, then a
// blank line where the page has room for it.
constexpr int BLOCK_LINES = 21;
constexpr int TOTAL_LINES = 4;

void block(tool::Output& out, int f, int l) {
    for (int r = -2; r < NROWS; ++r) {
        out.print("\n%-22s", left_head(r));
        for (int j = f; j < l; ++j) out.print("%11s", cell(r, j));
    }
    out.put("\n");
}

}  // namespace

void print_table() {
    static const int keys[] = {'p', 'd', tool::KEY_ESC, 0};
    tool::openwindow(45, 2, 62, 5, " Print Table ", "");
    put_msg("Prints data to printer or disk.");
    tool::putwindow("Print to {p}rinter\nPrint to {d}isk\n");
    switch (tool::select(46, 3, 0, 2, 2, 16, tool::ret0, keys, nullptr)) {
    case 0: dialogs::printer_menu(LAYOUT); break;
    case 1: dialogs::print_to_disk_menu(LAYOUT); break;
    default: break;
    }
    tool::closewindow();
}

void new_page(tool::Output& out, int dest) {
    if (dest != 1 || printset.paper == 1 || out.ended()) return;
    dialogs::end_escape();
    if (dialogs::not_ready_prompt(33)) {
        dialogs::start_escape();
        return;
    }
    out.put("\f");
    out.close();
}

void print_to_output(tool::Output& out, int dest) {
    const int b = (printset.chars - 22) / 11;
    out.print("Kavex Heater Wattage Estimation  %s.WAT\n", dialogs::fileset.file);
    int p = 3;
    // The lines a page has used: the heading, or the line end after a form
    // feed. The count p decides the layout; this one keeps every page
    // within its length.
    int used = 1;
    int f = 0;
    int l = 0;
    while (f < ncol && !out.ended()) {
        while (printset.lines - ROWS_PER_BLOCK > p && used + BLOCK_LINES <= printset.lines && f < ncol) {
            l = f + b < ncol ? f + b : ncol;
            block(out, f, l);
            used += BLOCK_LINES;
            if (used < printset.lines) {
                out.put("\n");
                ++used;
            }
            p += ROWS_PER_BLOCK;
            f = l;
        }
        if (l < ncol) {
            out.put("\f\n");
            new_page(out, dest);
            p = 0;
            used = 1;
        }
    }
    if (printset.lines - p < 6 || used + TOTAL_LINES > printset.lines) {
        out.put("\f\n");
        new_page(out, dest);
    }
    out.put("TOTAL:\n");
    print_totals(out);
    out.put("\f\n");
    out.close();
}

void print_totals(tool::Output& out) {
    char num[16];
    total_text(ssheat, num);
    out.print("Steady state requirements:%12s\n", num);
    total_text(wuheat, num);
    out.print("Warmup requirements:      %12s\n", num);
    total_text(totalheat, num);
    out.print("Total minimum requirements in watts:%12s\n", num);
}

void print_to_disk() {
    dialogs::print_to_disk_file(".PRT", [](tool::Output& out) { print_to_output(out, 0); });
}

}  // namespace watt
