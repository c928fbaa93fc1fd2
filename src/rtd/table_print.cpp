#include "rtd/table_print.h"

#include <algorithm>

#include "dialogs/print_channel.h"
#include "dialogs/printer_settings.h"
#include "platform/cp437.h"
#include "rtd/catalogue.h"
#include "rtd/rtdpage.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"

namespace rtd {

namespace {

using dialogs::printset;

// The title, the table's line and the headings, each with its empty line
// but the first.
constexpr int PAGE_HEAD_LINES = 5;

constexpr dialogs::print_layout LAYOUT = {
    .printer_menu = {.x1 = 18, .y1 = 5, .x2 = 47, .y2 = 12, .x = 19, .y = 6},
    .chars = {.x1 = 20, .y1 = 9, .x2 = 51, .y2 = 11, .x = 46, .y = 10},
    .lines = {.x1 = 20, .y1 = 10, .x2 = 51, .y2 = 12, .x = 46, .y = 11},
    .paper = {.x1 = 20, .y1 = 11, .x2 = 50, .y2 = 14, .x = 21, .y = 12},
    .port = {.x1 = 20, .y1 = 12, .x2 = 40, .y2 = 17, .x = 21, .y = 13},
    .chars_min = 20,
    .lines_min = 15,
    .max = 999,
    .chars_msg = " Value out of range",
    .lines_msg = " Value out of range",
    .disk_menu = {.x1 = 18, .y1 = 6, .x2 = 51, .y2 = 12, .x = 19, .y = 7},
    .disk_hint = "Prints table to disk.",
    .disk_fields = "\n{F}ilename (*.RTD): @\nP{a}th:             @\nF{o}rmat:           @\n",
    .disk_format = true,
    .disk_name = {.x1 = 20, .y1 = 10, .x2 = 32, .y2 = 12,
                   .paint_x1 = 21, .paint_x2 = 28, .paint_row = 10, .col = 22, .row = 11},
    .disk_path = {.x1 = 20, .y1 = 11, .x2 = 42, .y2 = 13,
                   .paint_x1 = 21, .paint_x2 = 38, .paint_row = 11, .col = 22, .row = 12, .width = 18},
    .message = putmsg,
    .print_to_printer = print_to_printer,
    .print_to_disk = print_to_disk,
};

const char* element_name(char letter) {
    switch (letter) {
    case 'P': return "Platinum: ";
    case 'C': return "Copper: ";
    case 'F': return "Nickel-Iron: ";
    case 'N': return "Nickel: ";
    default: return "";
    }
}

// "Insert paper" between sheets: true to go on.
bool next_sheet() {
    static const int keys[] = {'c', 'q', tool::KEY_ESC, 0};
    tool::openwindow(28, 13, 45, 17, "", "");
    tool::putwindow("  Insert paper\n    {C}ontinue\n      {Q}uit");
    int r = tool::select(33, 15, 0, 2, 2, 8, tool::ret0, keys, nullptr);
    tool::closewindow();
    return r == 0;
}

}  // namespace

void printer_menu() { dialogs::printer_menu(LAYOUT); }
void print_to_disk_menu() { dialogs::print_to_disk_menu(LAYOUT); }

void print_to_output(tool::Output& out) {
    const table& tb = table_list[t];
    const int cols = (printset.chars + 2) / 20;
    // Fewer than 21 lines would give pages of no rows, and the job would
    // never end: such a page holds one block, without the empty line after
    // it where the page has no room (5 heading lines and 10 rows fill 15).
    const int blocks = std::max(1, (printset.lines - 10) / 11);
    const bool gap_after_last = PAGE_HEAD_LINES + blocks * 11 <= printset.lines;
    float first = curset.min;
    float last = first;
    while (first - 0.0001f <= curset.max && !out.ended()) {
        out.put("KAVEX RESISTANCE/TEMPERATURE TABLE\n");
        out.print(" %s ", tb.code);
        out.put(element_name(tb.code[0]));
        if (tb.tcr > TCR_CUSTOM)
            out.print("%7g Ω at 0°C   %1.5f Ω/Ω/°C\n\n"_cp, static_cast<double>(tb.r0), static_cast<double>(tb.tcr));
        else
            out.print("%7g Ω at 0°C  Custom TCR\n\n"_cp, static_cast<double>(tb.r0));
        for (int c = 0; c < cols; ++c) out.print("%20s", header_string());
        out.put("\n\n");
        print_page(out, curset, tb, &first, &last, 0, printset.chars, blocks, gap_after_last);
        out.put("\f");
        if (out.ended()) break;
        if (curset.max > last && !out.page_ended()) break;
        first = last + curset.incr;
    }
    out.close();
}

TableRows print_single_column(tool::Output& out, const ExtraColumns* extra) {
    out.print("Kavex Table %s\n", table_list[t].code);
    if (extra)  // the pair's heading without its blanks after the cell
        out.print("%.16s%s\n", header_string(), extra->heading.c_str());
    else
        out.print("%s\n", header_string());
    TableRows rows = walk_rows(out, [&](float v, Cell cell, double right) {
        put_pair(out, v, cell, right);
        if (extra) extra->row(out, v, cell, right);
        out.put("\n");
    });
    out.close();
    return rows;
}

void print_to_printer() { dialogs::print_to_printer(print_to_output, next_sheet); }

void print_to_disk() {
    dialogs::print_to_disk_file(".RTD", [](tool::Output& out) {
        if (dialogs::diskset.format == 1)
            print_single_column(out);
        else
            print_to_output(out);
    });
}

}  // namespace rtd
