#include "watt/totals.h"

#include "tool/fltpt.h"
#include "tool/putxy.h"
#include "watt/calc.h"
#include "watt/column.h"

namespace watt {

namespace {

void show_total(double value, int x, int y) {
    char buf[16];
    total_text(value, buf);
    tool::putxy("           ", x, y);
    tool::putxy(buf, x, y);
}

}  // namespace

void update_totals() {
    sum_totals();
    display_totals();
}

void total_text(double total, char* s) { tool::fltpt(total, s, 10, 1e-10f, 1e10f); }

void display_totals() {
    show_total(ssheat, 33, 22);
    show_total(wuheat, 68, 22);
    show_total(totalheat, 37, 23);
}

}  // namespace watt
