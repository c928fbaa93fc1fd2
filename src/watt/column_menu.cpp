#include <cstring>

#include "tool/box.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/calc.h"
#include "watt/column.h"
#include "watt/menus.h"
#include "watt/screen.h"
#include "watt/totals.h"
#include "watt/worksheet_mark.h"

namespace watt {

using namespace tool;

int column_extra(int line) {
    static const char* const hints[] = {
        "Make a copy of the current column.",
        "Copy temperature values from the current column to other columns.",
        "Delete the current column.",
    };
    if (line >= 0 && line < 3) put_msg(hints[line]);
    return 0;
}

namespace {

void copy_column(int c) {
    if (ncol == MAXCOL) {
        error_msg("Cannot have more than 20 columns");
        closewindow();
        return;
    }
    ++ncol;
    for (int k = ncol - 1; k > c; --k) column[k] = column[k - 1];
    if (c - firstcol == 4) ++firstcol;
    closewindow();
    open_screen();
}

void copy_temperatures(int c) {
    for (int k = 0; k < ncol; ++k)
        for (int r = ROW_AMB; r <= ROW_TF; ++r)
            if (column[k].vars[r] != NOT_USED && column[c].vars[r] != NOT_USED) column[k].vars[r] = column[c].vars[r];
    closewindow();
    recalc_all();
    open_screen();
}

void delete_column(int c) {
    int same = 0;
    for (int k = 0; k < ncol; ++k)
        if (column[k].type == column[c].type) ++same;
    if (same < 2) {
        error_msg("Cannot delete this column. It is the only one of its type.");
        closewindow();
        return;
    }
    for (int k = c; k < ncol - 1; ++k) column[k] = column[k + 1];
    --ncol;
    if (firstcol > 0) --firstcol;
    closewindow();
    open_screen();
}

}  // namespace

int column_menu(int c) {
    openwindow(30, 2, 67, 6, " Columns ", " Press ENTER to choose, ESC to exit ");
    putwindow("{C}opy this column\nCopy {t}emperatures to all\n{D}elete this column");
    static const int keys[] = {'c', 't', 'd', KEY_ESC, 0};
    const worksheet_mark before;
    int choice = select(31, 3, 0, 3, 3, 36, ret0, keys, column_extra);
    switch (choice) {
    case 0: copy_column(c); break;
    case 1: copy_temperatures(c); break;
    case 2: delete_column(c); break;
    default: closewindow(); break;
    }
    clear_msg();
    update_totals();
    if (before.altered()) anychange = 1;
    return choice;
}

}  // namespace watt
