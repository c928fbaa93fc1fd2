#include "watt/totals.h"

#include <cmath>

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
    double heat_loss = 0, thermal_mass = 0;
    double ta = 0, ti = 0, tf = 0, time = 0;
    ssheat = 0;
    wuheat = 0;

    for (int i = 0; i < ncol; ++i) {
        const col& c = column[i];
        const double heat = c.vars[ROW_HEAT];
        if (!(heat > POSITIVE_MIN)) continue;
        switch (c.type) {
        case TYPE_WARMUP: {
            const double rise = c.vars[ROW_TF] - c.vars[ROW_INIT];
            // The mass times specific heat this warmup power implies.
            if (rise > POSITIVE_MIN) thermal_mass += heat * BTUH_PER_WATT * c.vars[ROW_TIME] / rise;
            wuheat += heat;
            ta = c.vars[ROW_AMB];
            tf = c.vars[ROW_TF];
            ti = c.vars[ROW_INIT];
            time = c.vars[ROW_TIME];
            break;
        }
        case TYPE_CONVECTION:
        case TYPE_CONDUCTION:
        case TYPE_RADIATION:
            ssheat += heat;
            heat_loss += heat;
            break;
        case TYPE_PROCESS: ssheat += heat; break;
        default: break;
        }
    }

    // The constant power that takes a body of heat capacity thermal_mass,
    // losing hw per degree over ambient, from ti to tf in time. Without a
    // thermal mass (every warmup heat typed against no rise) there is no
    // such power, and the plain sum stands, as it does without losses.
    if (wuheat > POSITIVE_MIN && tf - ta > POSITIVE_MIN && heat_loss > POSITIVE_MIN && thermal_mass != 0) {
        const double hw = heat_loss / (tf - ta);
        // expm1 keeps 1 - e^-x accurate when the losses are tiny.
        const double reached = -std::expm1(-BTUH_PER_WATT * hw * time / thermal_mass);
        if (reached != 0) {
            const double corrected = (tf - ti) * hw / reached + (ti - ta) * hw;
            if (std::isfinite(corrected)) wuheat = corrected;
        }
    }

    totalheat = ssheat > wuheat ? ssheat : wuheat;
    display_totals();
}

void total_text(double total, char* s) { tool::fltpt(total, s, 10, 1e-10f, 1e10f); }

void display_totals() {
    show_total(ssheat, 33, 22);
    show_total(wuheat, 68, 22);
    show_total(totalheat, 37, 23);
}

}  // namespace watt
