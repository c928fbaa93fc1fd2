// Heat of each column by the formula of its type.
#pragma once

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

}  // namespace watt
