#include "tool/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/cp437.h"
#include "tool/fixed.h"

namespace tool {

namespace {

// A coordinate in pixels, to a tenth: enough for any screen, and short.
std::string px(double v) {
    char s[32];
    return format_fixed(s, sizeof s, v, 1) ? s : "0";
}

// No "-0" under a tick at zero.
std::string label(double v, int decimals) { return fixed_text_unsigned_zero(v, decimals); }

struct Range {
    double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
    void take(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return lo > hi; }
};

// Maps a value of the axis onto pixels from a to b.
struct Scale {
    PlotAxis axis;
    double a, b;
    double operator()(double v) const { return a + (v - axis.lo) / (axis.hi - axis.lo) * (b - a); }
};

void text(Output& out, double x, double y, const char* anchor, const std::string& s, const char* extra = "") {
    out.put("<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" +
            xml_text(s) + "</text>\n");
}

void line(Output& out, double x1, double y1, double x2, double y2, const char* style) {
    out.put("<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) + "\" " + style +
            "/>\n");
}

}  // namespace

std::string xml_text(std::string_view s) {
    std::string r;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default:
            if (c >= 0x80)
                r += "&#" + std::to_string(static_cast<unsigned long>(cp437::to_unicode[c])) + ";";
            else if (c < 0x20)
                r += ' ';  // no control characters in XML 1.0
            else
                r += ch;
        }
    }
    return r;
}

void write_svg_plot(Output& out, const Plot& plot) {
    Range xr, yr;
    if (plot.x_from_zero) xr.take(0);
    for (const PlotCurve& c : plot.curves) {
        for (size_t i = 0; i < c.x.size() && i < c.y.size(); ++i)
            if (std::isfinite(c.x[i]) && std::isfinite(c.y[i])) {
                xr.take(c.x[i]);
                yr.take(c.y[i]);
            }
    }
    for (const PlotMark& m : plot.marks) yr.take(m.y);
    if (xr.empty()) xr.take(0);
    if (yr.empty()) yr.take(0);
    const Scale sx{nice_axis(xr.lo, xr.hi, 10), PLOT_LEFT, PLOT_RIGHT};
    const Scale sy{nice_axis(yr.lo, yr.hi, 8), PLOT_BOTTOM, PLOT_TOP};

    out.print("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
              "font-family=\"sans-serif\" font-size=\"13\">\n",
              PLOT_WIDTH, PLOT_HEIGHT, PLOT_WIDTH, PLOT_HEIGHT);
    out.put("<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
    if (!plot.title.empty()) text(out, PLOT_WIDTH / 2.0, 26, "middle", plot.title, " font-size=\"16\"");
    if (!plot.note.empty()) text(out, PLOT_WIDTH / 2.0, 46, "middle", plot.note, " id=\"note\" fill=\"#a00000\"");

    // The grid and the ticks' labels; the axes over them.
    out.put("<g id=\"grid\" stroke=\"#e0e0e0\" stroke-width=\"1\">\n");
    const auto ticks = [](const PlotAxis& a) {
        std::vector<double> t;
        const long n = std::lround((a.hi - a.lo) / a.step);
        for (long i = 0; i <= n; ++i) t.push_back(a.lo + static_cast<double>(i) * a.step);
        return t;
    };
    const std::vector<double> xt = ticks(sx.axis), yt = ticks(sy.axis);
    for (double v : xt) line(out, sx(v), PLOT_TOP, sx(v), PLOT_BOTTOM, "");
    for (double v : yt) line(out, PLOT_LEFT, sy(v), PLOT_RIGHT, sy(v), "");
    out.put("</g>\n<g id=\"tick-labels\" fill=\"#000000\">\n");
    for (double v : xt) text(out, sx(v), PLOT_BOTTOM + 18, "middle", label(v, sx.axis.decimals));
    for (double v : yt) text(out, PLOT_LEFT - 6, sy(v) + 4, "end", label(v, sy.axis.decimals));
    out.put("</g>\n<g id=\"axes\" stroke=\"#000000\" stroke-width=\"2\">\n");
    line(out, PLOT_LEFT, PLOT_BOTTOM, PLOT_RIGHT, PLOT_BOTTOM, "");
    line(out, PLOT_LEFT, PLOT_BOTTOM, PLOT_LEFT, PLOT_TOP, "");
    for (double v : xt) line(out, sx(v), PLOT_BOTTOM, sx(v), PLOT_BOTTOM + 5, "");
    for (double v : yt) line(out, PLOT_LEFT - 5, sy(v), PLOT_LEFT, sy(v), "");
    out.put("</g>\n");
    text(out, (PLOT_LEFT + PLOT_RIGHT) / 2.0, PLOT_BOTTOM + 42, "middle", plot.x_label);
    const std::string mid = px((PLOT_TOP + PLOT_BOTTOM) / 2.0);
    out.put("<text x=\"0\" y=\"0\" text-anchor=\"middle\" transform=\"translate(24," + mid + ") rotate(-90)\">" +
            xml_text(plot.y_label) + "</text>\n");

    for (const PlotMark& m : plot.marks) {
        const double y = sy(m.y);
        out.put(std::string("<g class=\"mark\" stroke=\"") + m.colour + "\" fill=\"" + m.colour + "\">\n");
        line(out, PLOT_LEFT, y, PLOT_RIGHT, y, "stroke-width=\"1.5\" stroke-dasharray=\"6 4\"");
        text(out, PLOT_RIGHT + 6, y + 4, "start", m.label, " stroke=\"none\"");
        out.put("</g>\n");
    }

    for (const PlotCurve& c : plot.curves) {
        out.put(std::string("<polyline class=\"curve\" fill=\"none\" stroke=\"") + c.colour +
                "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"" + (c.dashed ? " stroke-dasharray=\"8 4\"" : "") +
                " points=\"");
        bool first = true;
        for (size_t i = 0; i < c.x.size() && i < c.y.size(); ++i) {
            if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i])) continue;
            out.put((first ? "" : " ") + px(sx(c.x[i])) + "," + px(sy(c.y[i])));
            first = false;
        }
        out.put("\"/>\n");
    }

    // The legend, right of the plot under the marks' labels.
    out.put("<g id=\"legend\">\n");
    double y = PLOT_BOTTOM - 24.0 * static_cast<double>(plot.curves.size()) + 12;
    for (const PlotCurve& c : plot.curves) {
        line(out, PLOT_RIGHT + 10, y, PLOT_RIGHT + 40, y,
             (std::string("stroke=\"") + c.colour + "\" stroke-width=\"2.5\"" +
              (c.dashed ? " stroke-dasharray=\"8 4\"" : ""))
                 .c_str());
        text(out, PLOT_RIGHT + 46, y + 4, "start", c.name);
        y += 24;
    }
    out.put("</g>\n</svg>\n");
}

}  // namespace tool
