// A chart of curves y(x) over the whole screen, drawn in graphics: axes with
// round ticks, up to a few curves in colours of their own, and one marked
// level. Its texts lie on the 80x25 grid of the text screen, so that a
// terminal showing the frame in half blocks writes them as characters.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tool/plot_axis.h"

namespace tool {

struct plot_curve {
    std::vector<double> x, y;  // the samples, x rising
    std::string name;          // in the legend
};

struct plot_chart {
    std::string title;     // line 1
    std::string y_label;   // line 2, at the left
    std::string x_label;   // under the axis
    std::vector<plot_curve> curves;
    bool marked = false;   // a level drawn across the chart
    double mark = 0;
    std::string mark_name;
    std::string footer;    // line 25
};

// Draws the chart over fb (cleared first), in the palette's colours; in two
// colours the curves after the first are dotted.
void draw_chart(platform::Framebuffer& fb, const plot_chart& c);

// Shows the chart in graphics until a key is pressed and reads that key;
// the text screen comes back as it was. False, with nothing shown, where
// the terminal can show no graphics (monochrome among them): the caller
// shows its figures as text.
bool show_chart(const plot_chart& c);

}  // namespace tool
