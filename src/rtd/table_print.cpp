#include "rtd/table_print.h"

#include <algorithm>
#include <cmath>

#include "dialogs/print_channel.h"
#include "dialogs/printer_settings.h"
#include "platform/cp437.h"
#include "platform/video.h"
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
    {18, 5, 47, 12, 19, 6},
    {20, 9, 51, 11, 46, 10},
    {20, 10, 51, 12, 46, 11},
    {20, 11, 50, 14, 21, 12},
    {20, 12, 40, 17, 21, 13},
    20,
    15,
    999,
    " Value out of range",
    " Value out of range",
    {18, 6, 51, 12, 19, 7},
    "Prints table to disk.",
    "\n{F}ilename (*.RTD): @\nP{a}th:             @\nF{o}rmat:           @\n",
    true,
    {20, 10, 32, 12, 21, 28, 10, 22, 11},
    {20, 11, 42, 13, 21, 38, 11, 22, 12, 18},
    putmsg,
    print_to_output,
    print_to_disk,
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

void print_to_output(tool::Output& out, int dest) {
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
        if (dest == 1 && printset.paper == 0 && curset.max > last) {
            dialogs::end_escape();
            if (!next_sheet()) break;
            dialogs::start_escape();
        }
        first = last + curset.incr;
    }
    out.close();
}

TableRows walk_rows(const tool::Output& out, const std::function<void(float, Cell, double)>& row) {
    const table& tb = table_list[t];
    TableRows rows;
    for (float v : single_column_values()) {
        if (out.ended()) break;
        double right = 0;
        const Cell cell = pair_value(v, curset, tb, &right);
        if (cell == Cell::past_limit) {
            rows.cut = v;
            break;
        }
        if (cell == Cell::blank) rows.blank.push_back(v);
        row(v, cell, right);
    }
    return rows;
}

TableRows print_single_column(tool::Output& out) {
    out.print("Kavex Table %s\n", table_list[t].code);
    out.print("%s\n", header_string());
    TableRows rows = walk_rows(out, [&](float v, Cell cell, double right) {
        put_pair(out, v, cell, right);
        out.put("\n");
    });
    out.close();
    return rows;
}

std::vector<float> single_column_values() {
    // The screen's pages from min, PgDn after PgDn, and the cells print_page
    // fills on each: a page's base plus a multiple of the step, which a
    // running sum of steps would drift from.
    const float incr = curset.incr;
    const float min = curset.min, max = curset.max;
    const int n = page_values(platform::SCREEN_COLS, SCREEN_BLOCKS);
    std::vector<float> rows;
    float first = min;
    for (;;) {
        const float base = page_base(first, incr);
        const float last = base + static_cast<float>(n - 1) * incr;
        for (int k = 0; k < n; ++k) {
            const float v = base + static_cast<float>(k) * incr;
            if (!(v < first - 0.001 || v > last + 0.001 || v < min || v > max)) rows.push_back(v);
        }
        if (!(last < max - 0.0001f)) break;
        first = last + incr;
    }
    return rows;
}

void print_to_disk() {
    dialogs::print_to_disk_file(".RTD", [](tool::Output& out) {
        if (dialogs::diskset.format == 1)
            print_single_column(out);
        else
            print_to_output(out, 0);
    });
}

}  // namespace rtd
