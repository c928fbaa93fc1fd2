// Heat of each column by the formula of its type.
#pragma once

#include "watt/column.h"

namespace watt {

// The laminar shape factor of natural convection by configuration (0
// rectangular block, 1 vertical cylinder, 2 horizontal cylinder, 3 vertical
// plate, 4 horizontal plate facing up, 5 facing down): the factor shown in
// the worksheet. 32-bit on purpose: the formulas use it as rounded.
extern const float fcl[6];

constexpr double BTUH_PER_WATT = 3.412;
// A heat or temperature difference counts as positive above this.
constexpr double POSITIVE_MIN = 0.00001;

// Each stores the column's heat (a result, or BLANK when an input is missing
// or the result is negative or not finite) and sums the totals again; with
// automatic calculation off they do nothing. Reaching the formula clears
// change. Nothing is drawn: a caller that shows the totals shows them
// again when calcwarmup, calc_column or recalc_all return true.
void calcconv(int col);
void calcconduc(int col);
void calcrad(int col);
bool calcwarmup(int col);
void calcprocess(int col);

// The calculation of the column's type (nothing for an unknown type).
bool calc_column(int col);

// Runs every column's calculation, in column order, and sums the totals
// once at the end when a column stored a heat.
bool recalc_all();

// Sums ssheat, wuheat and totalheat from all columns: the steady heats,
// the warmup heat corrected for the losses during warmup, and the larger.
void sum_totals();

// The heat in W a convection, conduction or radiation column loses with its
// surface at t °F and every other row as it holds them, by the formula that
// fills its heat row; a surface colder than its surroundings gives a
// negative heat. NaN for another type or a missing input.
double loss_at(const col& c, double t);

// What the totals are summed from: the counted heats (above POSITIVE_MIN)
// of n columns.
struct warmup_terms {
    double steady;        // ssheat: losses and process heats, W
    double warmup;        // the plain sum of the warmup heats, W
    double heat_loss;     // convection, conduction and radiation, W
    double thermal_mass;  // BTU/°F the warmup heats imply
    double ta, ti, tf, time;  // °F and hours, of the last counted warmup column
    double hw;  // heat_loss / (tf - ta), W/°F; 0 without losses or rise
};
warmup_terms warmup_terms_of(const col* columns, int n);

}  // namespace watt
