#include "rtd/print_menu.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "rtd/screen.h"
#include "rtd/table_print.h"
#include "rtd/table_rules.h"
#include "tool/box.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "tool/temperature.h"

namespace rtd {

using tool::closewindow;
using tool::openwindow;
using tool::putwindow;
using tool::select;

print_commands print_dialogs{printer_menu, print_to_disk_menu};

namespace {

int16_t incr1 = 1;  // item last chosen in the increment picker

constexpr const char* PRINT_MENU =
    "Print to {s}creen\nPrint to {p}rinter\nPrint to {d}isk\n"
    "────────────────────────────\n"
    "{U}nits:                    @\n"
    "{I}ncrements:          @\n"
    "{R}ange:        @\n"
    "{T}ype of table:        @\n"_cp;

enum : int { ITEM_SCREEN, ITEM_PRINTER, ITEM_DISK, ITEM_RULE, ITEM_UNITS, ITEM_INCR, ITEM_RANGE, ITEM_TYPE, ITEM_ESC };

const int print_keys[] = {'s', 'p', 'd', 1, 'u', 'i', 'r', 't', tool::KEY_ESC, 0};

void run(void (*dialog)()) {
    if (dialog) dialog();
}

// The increment as the menu shows it: "%5.1f" and the left column's unit,
// seven characters in all.
void incr_text(char* out, size_t size) {
    std::snprintf(out, size, "%5.1f  ", static_cast<double>(curset.incr));
    if (curset.type == 0) {
        out[5] = "°"_cp[0];
        out[6] = curset.unit;
    } else {
        out[6] = "Ω"_cp[0];
    }
    out[7] = '\0';
}

constexpr int RANGE_FIELD = 12;  // characters typed into each range field
constexpr int RANGE_BUF = 25;
constexpr char UNCHANGED = 1;  // edit flag of a field left as it was

// One range end in whole °F. A field left unedited keeps its stored value,
// so that taking the form again in °C does not shift the range by rounding.
// The value is kept wide: a number past 16 bits then fails the limit checks
// instead of wrapping into the table's range. False when the text does not
// start with a whole number.
bool range_end(const char* text, int16_t stored, char unit, double& f) {
    if (text[RANGE_FIELD + 1] == UNCHANGED) {
        f = stored;
        return true;
    }
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    f = range_fahrenheit(v, unit);
    return true;
}

}  // namespace

void reset_print_menu() {
    incr1 = 1;
    print_dialogs = {printer_menu, print_to_disk_menu};
}

int show_print(int i) { return i == ITEM_RULE ? 1 : 0; }

void print_table() {
    for (;;) {
        openwindow(16, 2, 45, 11, " Print Table ", "");
        putmsg("Prints table to screen, printer, or disk.");

        char unit[8];
        std::snprintf(unit, sizeof unit, "°%c"_cp, curset.unit);
        char incr[48];
        incr_text(incr, sizeof incr);
        char range_text[40];
        std::snprintf(range_text, sizeof range_text, "%d to %d°%c"_cp, tconvert(curset.r.from, curset.unit),
                      tconvert(curset.r.to, curset.unit), curset.unit);
        const char* type = curset.type == 0 ? "T    R" : "R    T";
        putwindow(PRINT_MENU, unit, incr, range_text, type);

        switch (select(17, 3, 0, 8, 8, 28, show_print, print_keys, nullptr)) {
        case ITEM_SCREEN:
        case ITEM_ESC: closewindow(); return;
        case ITEM_PRINTER: run(print_dialogs.printer_menu); break;
        case ITEM_DISK: run(print_dialogs.print_to_disk_menu); break;
        case ITEM_UNITS:
            curset.unit = get_units(curset.unit);
            set_min_max();
            break;
        case ITEM_INCR: curset.incr = get_incr(); break;
        case ITEM_RANGE:
            get_range(&curset.r, curset.unit);
            set_min_max();
            break;
        case ITEM_TYPE:
            curset.type = get_type(curset.type);
            set_min_max();
            break;
        default: break;
        }
        closewindow();
    }
}

char get_units(char unit) {
    static const int keys[] = {'c', 'f', 0};
    putmsg("Choose °C or °F."_cp);
    openwindow(14, 8, 47, 11, " Select Temperature Unit ", "");
    putwindow("°{C}\n°{F}"_cp);
    int r = select(15, 9, unit == 'C' ? 0 : 1, 2, 2, 32, tool::ret0, keys, nullptr);
    closewindow();
    return r == 0 ? 'C' : 'F';
}

float get_incr() {
    static const int no_keys[] = {0};
    putmsg("Enter table resolution (° or Ω)."_cp);
    openwindow(14, 9, 46, 13, " Select Table Increments ", "");
    putwindow("  0.1\n  1.0\n 10.0");
    incr1 = static_cast<int16_t>(select(15, 10, incr1, 3, 3, 31, tool::ret0, no_keys, nullptr));
    closewindow();
    switch (incr1) {
    case 0: return 0.1f;
    case 2: return 10.0f;
    default: return 1.0f;
    }
}

int16_t get_type(int16_t type) {
    static const int keys[] = {'t', 'r', 0};
    putmsg("Choose temperature vs resistance or vice versa.");
    openwindow(14, 11, 47, 14, " Select Table Type ", "");
    putwindow("{T}emperature    Resistance\n{R}esistance    Temperature");
    // A type read from a file is 0 or 1; anything else starts on the first line.
    int r = select(15, 12, type == 1 ? 1 : 0, 2, 2, 32, tool::ret0, keys, nullptr);
    closewindow();
    return static_cast<int16_t>(r);
}

void get_range(range* r, char unit) {
    const table& tb = table_list[t];
    char from_text[RANGE_BUF] = {};
    char to_text[RANGE_BUF] = {};
    std::snprintf(from_text, sizeof from_text, "%4d", tconvert(tb.min, unit));
    std::snprintf(to_text, sizeof to_text, "%4d", tconvert(tb.max, unit));
    const char unit_letter[2] = {unit, '\0'};

    putmsg("Enter the endpoints of the range to be printed.");
    openwindow(14, 10, 47, 13, " Enter Temperature Range ", "");
    putwindow("From (min. @):           °@\nTo   (max. @):           °@\n"_cp, from_text, unit_letter, to_text,
              unit_letter);

    if (unit == 'F') {
        std::snprintf(from_text, sizeof from_text, "%d", r->from);
        std::snprintf(to_text, sizeof to_text, "%d", r->to);
    } else {
        // The top is truncated toward zero (the cast), the bottom rounded:
        // above 0 °C a shown top taken back to °F then never passes the
        // table's top (33 °F shows as 0 °C, not 1 °C = 34 °F). A field left
        // alone keeps its end.
        std::snprintf(from_text, sizeof from_text, "%d", tconvert(r->from, unit));
        std::snprintf(to_text, sizeof to_text, "%d", static_cast<int>(tool::fahrenheit_to_celsius(r->to)));
    }
    // A field the form never reaches keeps the flag of an unedited one.
    from_text[RANGE_FIELD + 1] = UNCHANGED;
    to_text[RANGE_FIELD + 1] = UNCHANGED;
    char* fields[] = {from_text, to_text};
    int lengths[] = {RANGE_FIELD, RANGE_FIELD};
    // Whatever key ends the form, the fields are taken as they stand.
    tool::getstrs(34, 11, 2, fields, lengths);
    closewindow();

    double from1 = 0.0, to1 = 0.0;
    const bool numbers = range_end(from_text, r->from, unit, from1) && range_end(to_text, r->to, unit, to1);
    // Text that is no number fails as an empty range does.
    const char* fault = numbers ? range_fault(from1, to1) : range_fault(0, 0);
    if (fault)
        error_msg(fault);
    else {
        r->from = static_cast<int16_t>(from1);
        r->to = static_cast<int16_t>(to1);
    }
}

}  // namespace rtd
