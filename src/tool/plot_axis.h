// Round axes for plots: a range holding the data, ticks at 1, 2 or 5 times
// a power of ten, and the decimals their labels need. One reckoning for the
// chart on the screen and the SVG file.
#pragma once

namespace tool {

// An axis's range and its ticks: from lo to hi by step, each label with
// decimals digits after the point.
struct PlotAxis {
    double lo, hi, step;
    int decimals;
};
// Round ticks (1, 2 or 5 times a power of ten), at most about max_ticks of
// them, over a range holding lo and hi; a range of one value is widened.
PlotAxis nice_axis(double lo, double hi, int max_ticks);

}  // namespace tool
