// The heat-up curve on the screen: a chart of both models in graphics, or,
// where the terminal shows none, a table of times and temperatures.
#pragma once
#include <string>

#include "tool/plot.h"
#include "watt/heatup.h"

namespace watt {

// The chart of the curve of p, in the display units in force.
tool::plot_chart heatup_chart(const heatup_problem& p, const heatup_curve& c);

// Shows the chart, or the table where no graphics can be shown, until a
// key; the screen comes back as it was.
void show_heatup(const heatup_problem& p, const heatup_curve& c);

// The table: rows evenly spaced over the curve's span, both ends included.
void heatup_table(const heatup_problem& p, const heatup_curve& c);
constexpr int TABLE_ROWS = 16;

}  // namespace watt
