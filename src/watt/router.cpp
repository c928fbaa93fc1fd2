#include "watt/router.h"

#include <cstring>

#include "platform/console.h"
#include "tool/box.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "tool/toolkit.h"
#include "watt/column.h"
#include "watt/entry.h"
#include "watt/file_menu.h"
#include "watt/heater_window.h"
#include "watt/help.h"
#include "watt/menus.h"
#include "watt/report.h"
#include "watt/screen.h"
#include "watt/worksheet_mark.h"

namespace watt {

using namespace tool;

namespace {

// Worksheet area that scrolls sideways: lines 2..21 from the first cell
// column to the right edge.
constexpr int SCROLL_TOP = 2, SCROLL_BOTTOM = 21;

void scroll_right_by_one() {  // the view moves left: columns shift right
    conio::movetext(22, SCROLL_TOP, 68, SCROLL_BOTTOM, 34, SCROLL_TOP);
}

void scroll_left_by_one() {  // the view moves right: columns shift left
    conio::movetext(34, SCROLL_TOP, 80, SCROLL_BOTTOM, 22, SCROLL_TOP);
}

// What the message line says on a shaded row.
const char* const SKIP = "Skip this variable.";

// Whether print_col would draw both alike.
bool same_shown(const col& a, const col& b) {
    return a.type == b.type && a.autocalc == b.autocalc && std::memcmp(a.desc, b.desc, sizeof a.desc) == 0 &&
           std::memcmp(a.vars, b.vars, sizeof a.vars) == 0;
}

}  // namespace

void router() {
    int r = 0;
    int c = firstcol;
    for (;;) {
        put_cursor(r, c);
        const col was = column[c];
        int k = entry_handler(column[c].type)(r, c);
        remove_cursor(r, c);
        put_msg(SKIP);  // the message line cleared first
        closewindow();
        // A column left as it was needs only the row its field was edited in.
        if (same_shown(was, column[c])) print_cell(c, r);
        else print_col(c);

        switch (k) {
        case KEY_UP:
            if (r > 0) --r;
            break;
        case KEY_DOWN:
            if (r < NROWS - 1) ++r;
            break;
        case KEY_LEFT:
            if (c > 0) {
                --c;
                if (c < firstcol) {
                    --firstcol;
                    scroll_right_by_one();
                    print_col(firstcol);
                    print_col(firstcol + 1);  // its text may begin in the gap the move left behind
                }
            }
            break;
        case KEY_RIGHT:
            if (c < ncol - 1) {
                int f = firstcol;
                ++c;
                if (c > f + 4) {
                    ++firstcol;
                    scroll_left_by_one();
                    print_col(f + 5);
                    print_col(firstcol);  // as above, and over what the old first column left
                }
            }
            break;
        default: break;
        }

        switch (k) {
        case KEY_F2:
            help();
            put_msg(SKIP);  // a shaded row does not write its own again
            break;
        case KEY_F3:
            file_menu();
            c = firstcol;
            break;
        case KEY_F4:
            column_menu(c);
            // A delete may have taken the cursor's column or scrolled it out of view.
            if (c > ncol - 1) c = ncol - 1;
            if (c < firstcol) c = firstcol;
            if (c > firstcol + 4) c = firstcol + 4;
            break;
        case KEY_F5: {
            const worksheet_mark before;
            print_table();
            clear_msg();
            if (before.altered()) anychange = 1;  // the print settings are saved with the worksheet
            break;
        }
        case KEY_F6: {
            const worksheet_mark before;
            choose_units();
            if (before.altered()) anychange = 1;  // the units are saved with the worksheet
            break;
        }
        case KEY_F7: heater_window(); break;
        case key::CTRL_C:
        case KEY_F10: exitwatt(); break;
        default: break;
        }
    }
}

int exitwatt() {
    if (anychange == 0) quit();
    openwindow(30, 10, 51, 14, " Warning ", "");
    putwindow(" Changes not saved!\n        {Q}uit\n     {D}o not quit\n");
    static const int keys[] = {'q', 'd', KEY_ESC, 0};
    int choice = select(31, 12, 0, 2, 2, 20, ret0, keys, nullptr);
    closewindow();
    if (choice == 0) quit();
    return choice;
}

void quit() { tool::end_in_text_mode(); }

}  // namespace watt
