// A line plot as a standalone SVG document: axes with ticks and their
// labels, the axis titles, one or more curves with a legend, and optional
// horizontal marks (a target value). Knows nothing of what is plotted.
#pragma once
#include <string>
#include <vector>

#include "tool/output.h"
#include "tool/plot_axis.h"

namespace tool {

struct PlotCurve {
    std::string name;    // the legend's text (CP437)
    const char* colour;  // an SVG colour, "#c00000"
    std::vector<double> x, y;
    bool dashed = false;
};

// A horizontal line across the plot at y, its label at its right end.
struct PlotMark {
    double y;
    std::string label;
    const char* colour;
};

struct Plot {
    std::string title, x_label, y_label;  // CP437
    std::string note;                     // a line under the title, if any
    std::vector<PlotCurve> curves;
    std::vector<PlotMark> marks;
    // Whether the axis starts at 0 whatever the data (time does).
    bool x_from_zero = true;
};

// The plot's size in pixels, and where its area of data lies in it.
inline constexpr int PLOT_WIDTH = 800, PLOT_HEIGHT = 500;
inline constexpr int PLOT_LEFT = 80, PLOT_RIGHT = 620, PLOT_TOP = 60, PLOT_BOTTOM = 430;

// Writes the SVG document. Points that are not finite are left out.
void write_svg_plot(Output& out, const Plot& plot);

// Text escaped for XML, CP437 bytes above 0x7F as character references
// (the document stays ASCII).
std::string xml_text(std::string_view s);

}  // namespace tool
