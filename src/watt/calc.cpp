#include "watt/calc.h"

#include <cmath>
#include <initializer_list>

#include "watt/column.h"

namespace watt {

const float fcl[6] = {0.93f, 1.00f, 0.90f, 1.00f, 1.29f, 0.65f};

namespace {

// By configuration as fcl: the Rayleigh number where laminar flow turns
// turbulent, and the turbulent shape factor.
const float rayleigh[6] = {1e9f, 1e9f, 1e9f, 1e9f, 6.4e8f, 1.9e12f};
const float fct[6] = {1.0f, 1.0f, 1.3f, 1.0f, 1.5f, 1.0f};

constexpr double RANKINE = 460;        // °F to °R
constexpr double STEFAN = 1.713e-9;    // BTU/(hr·ft²·°R⁴)

// While recalc_all runs, the totals are summed once at its end rather than
// after every column: the same totals for a fraction of the work.
bool batch = false;
bool batch_stored = false;
bool summed = false;  // the totals were summed since the caller asked

void refresh_totals() {
    if (batch) {
        batch_stored = true;
    } else {
        sum_totals();
        summed = true;
    }
}

void store_blank(col& c) {
    c.vars[ROW_HEAT] = BLANK;
    refresh_totals();
}

bool has_rows(const col& c, std::initializer_list<int> required) {
    for (int r : required)
        if (c.vars[r] == BLANK) return false;
    return true;
}

// False when the calculation stops before its formula: automatic
// calculation is off (the typed heat stays), or a required row is BLANK
// (the heat becomes BLANK).
bool inputs_ready(col& c, std::initializer_list<int> required) {
    if (c.autocalc == 0) return false;
    if (!has_rows(c, required)) {
        store_blank(c);
        return false;
    }
    return true;
}

// A negative heat flows into the device and shows as no value; a heat that
// is not a number (only from zero divisors the entry never lets through)
// must not reach the totals either.
void store_heat(col& c, double heat, bool negative_allowed) {
    if ((!negative_allowed && heat < 0) || !std::isfinite(heat)) heat = BLANK;
    c.vars[ROW_HEAT] = heat;
}

// The rows each loss formula needs.
constexpr std::initializer_list<int> CONV_ROWS = {ROW_AMB, ROW_INIT, ROW_TF, ROW_SAREA, ROW_CONFIG, ROW_CHARLEN};
constexpr std::initializer_list<int> CONDUC_ROWS = {ROW_AMB, ROW_TF, ROW_PATHLEN, ROW_CONDUCTIVITY, ROW_CAREA};
constexpr std::initializer_list<int> RAD_ROWS = {ROW_AMB, ROW_TF, ROW_SAREA, ROW_EMISSIVITY};

// The formulas with the surface at ts and every other row as the column
// holds it.
double convection_heat(const col& c, double ts) {
    const double ta = c.vars[ROW_AMB];
    const double area = c.vars[ROW_SAREA], len = c.vars[ROW_CHARLEN];
    const double vel = c.vars[ROW_AIRVEL], flow = c.vars[ROW_AIRLEN];
    const int k = c.config;

    const double tabs = ts + RANKINE;
    const double tave = (ts + ta) / 2;
    const double dt = ts - ta;

    double hf = 0;
    if (vel > 0 && flow > 0) {
        // ff grows without bound as tabs falls to absolute zero, so there the
        // flow is taken as turbulent, whose formula stays finite.
        if (tabs > 0 && vel * flow / std::pow(tabs, 1.73) < 0.0016) {
            hf = 0.675 * std::sqrt(vel / flow);
        } else {
            const double a = -8.4e-10 * tabs * tabs * tabs + 3.15e-6 * tabs * tabs - 0.00433 * tabs + 3.093;
            const double b = -1.035e-5 * tabs * tabs + 0.0656 * tabs + 1.783;
            hf = (a * std::pow(flow * vel, 0.8) - b) / flow;
        }
    }

    double hn;
    const double ra = std::exp(-tave / 185) * 2360000 * dt * len * len * len;
    if (ra <= rayleigh[k]) {
        hn = std::exp(-tave / 2900) * (fcl[k] * 0.3205) * std::pow(dt / len, 0.25);
    } else {
        const double g = std::log(dt + 7);
        hn = fct[k] * (-0.0275 * g * g + 0.463 * g - 0.763) * (0.6 * (dt / 2 + 530) / (dt / 2 + 460 + ta) + 0.4);
    }

    const double h = hf > hn ? hf : hn;
    return area * h * dt / BTUH_PER_WATT;
}

double conduction_heat(const col& c, double tf) {
    return c.vars[ROW_CONDUCTIVITY] * c.vars[ROW_CAREA] * (tf - c.vars[ROW_AMB]) / (c.vars[ROW_PATHLEN] * BTUH_PER_WATT);
}

double radiation_heat(const col& c, double tf) {
    const double tar = c.vars[ROW_AMB] + RANKINE;
    const double tfr = tf + RANKINE;
    return (tfr * tfr * tfr * tfr - tar * tar * tar * tar) * (c.vars[ROW_EMISSIVITY] * c.vars[ROW_SAREA] * STEFAN) /
           BTUH_PER_WATT;
}


// calcwarmup without its refresh of the totals; true when it reached the
// formula.
bool warmup(col& c) {
    if (!inputs_ready(c, {ROW_AMB, ROW_INIT, ROW_TF, ROW_MASS, ROW_SPHEAT, ROW_TIME})) return false;
    change = 0;
    const double v = c.vars[ROW_MASS] * c.vars[ROW_SPHEAT] * (c.vars[ROW_TF] - c.vars[ROW_INIT]) /
                     (c.vars[ROW_TIME] * BTUH_PER_WATT);
    store_heat(c, v, false);
    return true;
}

}  // namespace

void calcconv(int i) {
    col& c = column[i];
    if (!inputs_ready(c, CONV_ROWS)) return;
    // A configuration outside the table (only from a damaged file) has no
    // factor, like a missing one.
    if (c.vars[ROW_AMB] > c.vars[ROW_TF] || c.config < 0 || c.config > 5) {
        store_blank(c);
        return;
    }
    change = 0;
    store_heat(c, convection_heat(c, c.vars[ROW_TF]), true);
    refresh_totals();
}

void calcconduc(int i) {
    col& c = column[i];
    if (!inputs_ready(c, CONDUC_ROWS)) return;
    change = 0;
    store_heat(c, conduction_heat(c, c.vars[ROW_TF]), false);
    refresh_totals();
}

void calcrad(int i) {
    col& c = column[i];
    if (!inputs_ready(c, RAD_ROWS)) return;
    change = 0;
    store_heat(c, radiation_heat(c, c.vars[ROW_TF]), false);
    refresh_totals();
}

bool calcwarmup(int i) {
    summed = false;
    if (warmup(column[i])) refresh_totals();
    return summed;
}

void calcprocess(int i) {
    col& c = column[i];
    if (c.autocalc == 0) return;
    if (!warmup(c)) return;
    if (c.vars[ROW_LATHT] > POSITIVE_MIN) {
        // A negative sensible part is already BLANK and counts as nothing.
        const double sensible = c.vars[ROW_HEAT] == BLANK ? 0 : c.vars[ROW_HEAT];
        const double latent = c.vars[ROW_MASS] * c.vars[ROW_LATHT] / (c.vars[ROW_TIME] * BTUH_PER_WATT);
        store_heat(c, sensible + latent, false);
    }
    refresh_totals();
}

bool calc_column(int i) {
    summed = false;
    switch (column[i].type) {
    case TYPE_CONVECTION: calcconv(i); break;
    case TYPE_CONDUCTION: calcconduc(i); break;
    case TYPE_RADIATION: calcrad(i); break;
    case TYPE_PROCESS: calcprocess(i); break;
    case TYPE_WARMUP: calcwarmup(i); break;
    default: break;
    }
    return summed;
}

bool recalc_all() {
    batch = true;
    batch_stored = false;
    for (int i = 0; i < ncol; ++i) calc_column(i);
    batch = false;
    // Only a column that stored a heat changes the totals.
    if (batch_stored) sum_totals();
    return batch_stored;
}

double loss_at(const col& c, double t) {
    switch (c.type) {
    case TYPE_CONVECTION:
        if (!has_rows(c, CONV_ROWS) || c.config < 0 || c.config > 5) break;
        // A surface below the air gains what it would lose with the two
        // exchanged.
        if (t < c.vars[ROW_AMB]) {
            col mirror = c;
            mirror.vars[ROW_AMB] = t;
            return -convection_heat(mirror, c.vars[ROW_AMB]);
        }
        return convection_heat(c, t);
    case TYPE_CONDUCTION:
        if (has_rows(c, CONDUC_ROWS)) return conduction_heat(c, t);
        break;
    case TYPE_RADIATION:
        if (has_rows(c, RAD_ROWS)) return radiation_heat(c, t);
        break;
    default: break;
    }
    return std::nan("");
}

warmup_terms warmup_terms_of(const col* columns, int n) {
    warmup_terms w{};
    for (int i = 0; i < n; ++i) {
        const col& c = columns[i];
        const double heat = c.vars[ROW_HEAT];
        if (!(heat > POSITIVE_MIN)) continue;
        switch (c.type) {
        case TYPE_WARMUP: {
            const double rise = c.vars[ROW_TF] - c.vars[ROW_INIT];
            // The mass times specific heat this warmup power implies.
            if (rise > POSITIVE_MIN) w.thermal_mass += heat * BTUH_PER_WATT * c.vars[ROW_TIME] / rise;
            w.warmup += heat;
            w.ta = c.vars[ROW_AMB];
            w.tf = c.vars[ROW_TF];
            w.ti = c.vars[ROW_INIT];
            w.time = c.vars[ROW_TIME];
            break;
        }
        case TYPE_CONVECTION:
        case TYPE_CONDUCTION:
        case TYPE_RADIATION:
            w.steady += heat;
            w.heat_loss += heat;
            break;
        case TYPE_PROCESS: w.steady += heat; break;
        default: break;
        }
    }
    if (w.tf - w.ta > POSITIVE_MIN && w.heat_loss > POSITIVE_MIN) w.hw = w.heat_loss / (w.tf - w.ta);
    return w;
}

void sum_totals() {
    const warmup_terms w = warmup_terms_of(column, ncol);
    ssheat = w.steady;
    wuheat = w.warmup;

    // The constant power that takes a body of heat capacity thermal_mass,
    // losing hw per degree over ambient, from ti to tf in time. Without a
    // thermal mass (every warmup heat typed against no rise) there is no
    // such power, and the plain sum stands, as it does without losses.
    if (wuheat > POSITIVE_MIN && w.hw != 0 && w.thermal_mass != 0) {
        // expm1 keeps 1 - e^-x accurate when the losses are tiny.
        const double reached = -std::expm1(-BTUH_PER_WATT * w.hw * w.time / w.thermal_mass);
        if (reached != 0) {
            const double corrected = (w.tf - w.ti) * w.hw / reached + (w.ti - w.ta) * w.hw;
            if (std::isfinite(corrected)) wuheat = corrected;
        }
    }

    totalheat = ssheat > wuheat ? ssheat : wuheat;
}

}  // namespace watt
