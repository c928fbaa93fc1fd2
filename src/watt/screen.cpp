#include "watt/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "dialogs/filename.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/fltpt.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/shown_text.h"
#include "watt/column.h"
#include "watt/totals.h"
#include "watt/units.h"

namespace watt {

using namespace tool;

namespace {

// One blank between the keys: with F7 two would not fit 80 columns. Column
// 2 is left for lookup's "F1:Help".
const char* const KEY_BAR =
    "         {F2:}Instructions {F3:}File {F4:}Columns {F5:}Print {F6:}Units {F7:}Heater {F10}:Exit";
const char* const NOTICE = "Kavex Heater Sizer  Version 1.0";
const char* const SHADED = "░░░░░░░░░░"_cp;
const char* const TEN_BLANKS = "          ";

struct RowInfo {
    const char* label;
    char code;  // unit kind code; 0 for the description
};

const RowInfo ROWS[NROWS] = {
    {"Description:", 0},
    {"Ambient temp, °%s"_cp, 't'},
    {"Initial temp, °%s"_cp, 't'},
    {"Final temp,   °%s"_cp, 't'},
    {"Surf. area, sq %s", 'a'},
    {"Config. factor:", 'x'},
    {"Char. length, %s", 'd'},
    {"Air veloc, %s", 'v'},
    {"Flow length, %s", 'd'},
    {"Conductive path, %s", 'c'},
    {"Conductivity:", 'x'},
    {"Cond. area, sq %s", 'a'},
    {"Emissivity:", 'x'},
    {"Mass, %s", 'm'},
    {"Specific heat:", 'x'},
    {"Latent heat, BTU/lb:", 'x'},
    {"Warmup time, %s", 'i'},
    {"Heat, watts:", 'x'},
};

const char* unit_word(int row) {
    static const char* const temp[] = {"F:", "C:"};
    static const char* const dim[] = {"ft:", "in:", "cm:"};
    static const char* const vel[] = {"ft/sec:", "m/sec:", "miles/hr:"};
    static const char* const mass[] = {"lb:", "kg:"};
    static const char* const time[] = {"sec:", "min:", "hr:"};
    switch (row) {
    case ROW_AMB:
    case ROW_INIT:
    case ROW_TF: return temp[tempunit & 1];
    case ROW_SAREA:
    case ROW_CHARLEN:
    case ROW_AIRLEN:
    case ROW_PATHLEN:
    case ROW_CAREA: return dim[dimunit >= 0 && dimunit <= 2 ? dimunit : 0];
    case ROW_AIRVEL: return vel[velunit >= 0 && velunit <= 2 ? velunit : 0];
    case ROW_MASS: return mass[massunit & 1];
    case ROW_TIME: return time[timeunit >= 0 && timeunit <= 2 ? timeunit : 0];
    default: return nullptr;
    }
}

}  // namespace

const char* left_head(int row) {
    static char buf[32];
    if (row < 0 || row >= NROWS) {
        buf[0] = '\0';
        return buf;
    }
    // The unit word in place of the label's %s; copied, not formatted, as
    // the first column's cells ask for it on every cursor move.
    const std::string_view label = ROWS[row].label;
    const char* word = unit_word(row);
    const size_t at = word ? label.find("%s") : std::string_view::npos;
    size_t n = 0;
    auto add = [&](std::string_view part) {
        size_t k = std::min(part.size(), sizeof buf - 1 - n);
        std::memcpy(buf + n, part.data(), k);
        n += k;
    };
    if (at == std::string_view::npos) {
        add(label);
    } else {
        add(label.substr(0, at));
        add(word);
        add(label.substr(at + 2));
    }
    buf[n] = '\0';
    return buf;
}

const char* cell(int row, int c) {
    static char buf[32];
    const col& k = column[c];
    if (row == -2) {
        std::snprintf(buf, sizeof buf, "%5d     ", c + 1);
        return buf;
    }
    if (row == -1) return type_title(k.type);
    double v = k.vars[row];
    if (v == BLANK || v == NOT_USED) return TEN_BLANKS;
    if (row == ROW_LABEL) {
        // At most 12 characters, blanks to 10.
        const size_t n = strnlen(k.desc, 12);
        std::memcpy(buf, k.desc, n);
        if (n < 10) std::memset(buf + n, ' ', 10 - n);
        buf[std::max<size_t>(n, 10)] = '\0';
        // A control byte from a file shows as a blank, here and in print.
        for (char* p = buf; *p; ++p)
            if (tool::is_control(*p)) *p = ' ';
        return buf;
    }
    if (row == ROW_HEAT && k.autocalc != 1) {
        char num[16];
        fltpt(v, num, 8, 1e-10f, 1e10f);
        std::snprintf(buf, sizeof buf, "(%s)", num);
        return buf;
    }
    convert_back(ROWS[row].code, static_cast<float>(v), buf);
    return buf;
}

namespace {

// What belongs in the two cells left of a cell when no text of the cell
// reaches there: blanks in the gap between columns, and left of the first
// column the end of the row label's field.
void clear_left_of_cell(int i, int r) {
    int x = column_x(i);
    char two[3] = "  ";
    if (i == 0) {
        const char* label = left_head(r);
        size_t n = std::strlen(label);
        for (size_t k = 0; k < 2; ++k) {
            size_t at = static_cast<size_t>(x - 3) + k;  // screen column x - 2 + k, 0-based
            if (at < n) two[k] = label[at];
        }
    }
    putxy(two, x - 2, r + 4);
}

}  // namespace

void print_cell(int c, int r) {
    if (c - firstcol > 4 || c < firstcol || c >= MAXCOL || r < 0 || r >= NROWS) return;
    int x = column_x(c - firstcol);
    // A text of 11 or 12 characters drawn here before began left of the cell.
    clear_left_of_cell(c - firstcol, r);
    if (column[c].vars[r] == NOT_USED) {
        putxy(SHADED, x, r + 4);
    } else {
        putxy(TEN_BLANKS, x, r + 4);
        const char* t = cell(r, c);
        // Right-justified to end at x + 9; a longer text starts left of it.
        int len = static_cast<int>(std::strlen(t));
        putxy(t, x + 10 - len, r + 4);
    }
}

void print_col(int c) {
    if (c - firstcol > 4 || c < firstcol || c >= MAXCOL) return;
    int x = column_x(c - firstcol);
    putxy(cell(-2, c), x, 2);
    putxy(cell(-1, c), x, 3);
    for (int r = 0; r < NROWS; ++r) print_cell(c, r);
}

void open_screen() {
    conio::textmode_reset();
    conio::clrscr();
    constexpr int right = platform::SCREEN_COLS - 1;
    putattr(MAIN, 0, 0, right, 0);
    putattr(NORMAL, 0, 1, right, 21);
    putattr(NORMALHI, 23, 1, right, 2);
    putattr(MAIN, 0, 21, right, 22);
    putattr(MESSAGE, 0, 23, right, 24);
    putxy(KEY_BAR, 1, 1);

    conio::textattr(NORMAL);
    conio::gotoxy(1, 2);
    conio::cputs("Column:");
    for (int r = 0; r < NROWS; ++r) {
        conio::gotoxy(1, r + 4);
        conio::cprintf("%-22s", left_head(r));
    }

    conio::textattr(MAIN);
    conio::gotoxy(1, 22);
    conio::cprintf("%-46s%s", "Steady state heat requirements:", "Warmup requirements:");
    conio::gotoxy(1, 23);
    conio::cputs("Total minimum requirement in watts:");
    putattr(MAINHI, 32, 21, 42, 21);
    putattr(MAINHI, 67, 21, 77, 21);
    putattr(MAINHI, 36, 22, 46, 22);
    display_totals();
    show_filename();

    conio::textattr(MESSAGE);
    putxy(NOTICE, 50, 25);
    // On 24 lines the last goes: its hint repeats the key bar's F1:Help.
    platform::short_screen = {25, 50, 25, 25};
    conio::textattr(NORMAL);
    for (int c = firstcol; c <= firstcol + 4 && c < ncol; ++c) print_col(c);
}

void put_cursor(int row, int c) {
    int b = (c - firstcol) * 12;
    putattr(NORMALHI, 0, row + 3, 19, row + 3);
    putattr(BOXREV, b + 21, row + 3, b + 30, row + 3);
    platform::video_bar = {row + 3, b + 21, 10, BOXREV};  // monochrome gives the cells the same attribute
    conio::gotoxy(b + 22, row + 4);
}

void remove_cursor(int row, int c) {
    int b = (c - firstcol) * 12;
    putattr(NORMAL, 0, row + 3, 19, row + 3);
    putattr(NORMAL, b + 21, row + 3, b + 30, row + 3);
    platform::video_bar = {};
}

void clear_msg() {
    putrun(' ', platform::SCREEN_COLS, 1, 24);
    putrun(' ', 33, 1, 25);
    putrun(' ', 8, 2, 1);
}

void put_msg_args(const char* format, std::initializer_list<const char*> args) {
    clear_msg();
    char cut[platform::SCREEN_COLS + 1];
    const size_t n = strnlen(format, platform::SCREEN_COLS);
    std::memcpy(cut, format, n);
    cut[n] = '\0';
    putxyvar(cut, 1, 24, args);
}

void put_msg_text(const char* text) { put_msg_args(text, {}); }

void lookup() {
    putxy("Press F1 for assistance.", 1, 25);
    putxy("{F1:}Help", 2, 1);
}

void show_filename() {
    conio::textattr(MAIN);
    conio::gotoxy(68, 23);
    conio::cprintf("%8s.WAT", dialogs::fileset.file);
}

}  // namespace watt
