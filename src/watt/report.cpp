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
    .printer_menu = {.x1 = 48, .y1 = 5, .x2 = 77, .y2 = 12, .x = 49, .y = 6},
    .chars = {.x1 = 48, .y1 = 9, .x2 = 79, .y2 = 11, .x = 74, .y = 10},
    .lines = {.x1 = 48, .y1 = 10, .x2 = 79, .y2 = 12, .x = 74, .y = 11},
    .paper = {.x1 = 48, .y1 = 11, .x2 = 78, .y2 = 14, .x = 49, .y = 12},
    .port = {.x1 = 48, .y1 = 12, .x2 = 68, .y2 = 17, .x = 49, .y = 13},
    .chars_min = 50,
    .lines_min = 30,
    .max = 999,
    .chars_msg = " Must have at least 50 characters per line ",
    .lines_msg = " Must have at least 30 lines per page ",
    .disk_menu = {.x1 = 46, .y1 = 6, .x2 = 79, .y2 = 11, .x = 47, .y = 7},
    .disk_hint = "Prints data to disk.",
    .disk_fields = "\n{F}ilename (*.PRT): @\nP{a}th:             @\n",
    .disk_format = false,
    .disk_name = {.x1 = 48, .y1 = 10, .x2 = 60, .y2 = 12,
                   .paint_x1 = 49, .paint_x2 = 56, .paint_row = 10, .col = 50, .row = 11},
    .disk_path = {.x1 = 48, .y1 = 11, .x2 = 70, .y2 = 13,
                   .paint_x1 = 49, .paint_x2 = 66, .paint_row = 11, .col = 50, .row = 12, .width = 18},
    .message = put_msg_text,
    .print_to_printer = print_to_printer,
    .print_to_disk = print_to_disk,
};

constexpr int ROWS_PER_BLOCK = 21;  // two heading rows, eighteen rows, a blank line
// What a block takes on paper: a blank line and its twenty rows, then a
// blank line where the page has room for it.
constexpr int BLOCK_LINES = 21;
constexpr int TOTAL_LINES = 4;

// Between single sheets: " Printer not ready" until the next is in.
bool next_sheet() { return dialogs::not_ready_prompt(33) == 1; }

// A page ends; when the next is not wanted, the form feed that ejects
// this one and nothing more.
void page_break(tool::Output& out) {
    out.put("\f\n");
    if (out.page_ended()) return;
    out.put("\f");
    out.close();
}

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

void print_to_output(tool::Output& out) {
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
            page_break(out);
            p = 0;
            used = 1;
        }
    }
    if (printset.lines - p < 6 || used + TOTAL_LINES > printset.lines) page_break(out);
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

void print_to_printer() { dialogs::print_to_printer(print_to_output, next_sheet); }

void print_to_disk() { dialogs::print_to_disk_file(".PRT", print_to_output); }

}  // namespace watt
