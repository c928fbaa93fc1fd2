#include "rtd/chooser.h"

#include <cstdio>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/screen.h"
#include "rtd/table_rules.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"

namespace rtd {

using namespace tool;

namespace {

// R0 in the seven columns of "%7g"; a value that needs more (0.999999,
// 1.23457e+07) is shown with fewer digits, so the line keeps to its window.
void r0_text(char (&out)[16], double r0) {
    for (int digits = 6; digits >= 1; --digits)
        if (std::snprintf(out, sizeof out, "%7.*g", digits, r0) <= 7) return;
}

// select wants two lines at least: a one-table catalogue is listed with a
// blank line under it that the bar passes over.
int show_listed(int i) {
    if (i < ntables) return show_table(i);
    conio::cprintf("%45s", "");
    return 1;
}
int info_listed(int i) { return i < ntables ? table_info(i) : 0; }

}  // namespace

int show_table(int i) {
    const table& tb = table_list[i];
    conio::cprintf("%-3s   ", tb.code);
    if (tb.code[0] && tb.code[1] == 'X') conio::cputs("Custom ");
    if (const char* name = element_of(tb.code); *name) {
        char label[16];
        std::snprintf(label, sizeof label, "%s:", name);
        conio::cprintf("%-13s", label);
    }
    char r0[16];
    r0_text(r0, tb.r0);
    if (tb.tcr > TCR_CUSTOM)
        conio::cprintf("%s Ω at 0°C   %1.5f"_cp, r0, static_cast<double>(tb.tcr));
    else
        conio::cprintf("%s Ω at 0°C  Custom TCR"_cp, r0);
    return 0;
}

int table_info(int i) {
    putattr(MAIN, 0, 23, platform::SCREEN_COLS - 1, 23);
    putxy(blank_line, 1, 24);
    if (table_list[i].desc) putxy(table_list[i].desc, 1, 24);
    return 0;
}

void show_status() {
    putxy(blank_line, 1, 24);
    putxy("{R/T Table:}  ", 1, 24);
    conio::gotoxy(13, 24);
    conio::textattr(MAIN);
    show_table(t);
}

void select_table() {
    int start = (t == cust || t >= ntables) ? 0 : t;
    std::vector<int> keys(static_cast<size_t>(ntables) + 1, 1);
    keys.push_back(KEY_ESC);
    keys.push_back(0);
    const int esc = ntables + 1;

    openwindow(4, 2, 51, 20, " Select Table ", "");
    putmsg("Move cursor to table, press Return to select.");
    putwindow("{                                        TCR \n{Code         Element Type            (Ω/Ω/°C)}"_cp);
    // A catalogue shorter than the window is listed in fewer lines.
    const int listed = ntables < 2 ? 2 : ntables;
    const int lines = listed < 15 ? listed : 15;
    int b = ntables > 0 ? select(5, 5, start, listed, lines, 45, show_listed, keys.data(), info_listed) : 0;
    if (b < 0 || (b >= ntables && b != esc)) b = 0;
    closewindow();
    putattr(NORMAL, 0, 1, platform::SCREEN_COLS - 1, 22);
    conio::textattr(NORMAL);
    conio::window(1, 2, platform::SCREEN_COLS, 23);
    conio::clrscr();
    conio::window(1, 1, platform::SCREEN_COLS, platform::SCREEN_ROWS);

    if (b != esc)
        t = static_cast<int16_t>(b);
    else if (in_force.first == 1)
        t = 0;
    show_status();
    if (b == esc && in_force.first != 1) return;

    make_current(t);
}

}  // namespace rtd
