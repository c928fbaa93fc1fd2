#include "tool/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/adapter.h"
#include "platform/frontend.h"
#include "tool/kbd.h"

namespace tool {

using platform::Framebuffer;

namespace {

// Colours of the default palette.
constexpr int BLACK = 0, LIGHTGRAY = 7, DARKGRAY = 8, YELLOW = 14, WHITE = 15;
constexpr int CURVE_COLOURS[] = {11, 12, 10, 13};  // light cyan, light red, light green, light magenta

// The text grid: 80 columns, 25 lines, as the screen has them.
constexpr int COLS = 80, ROWS = 25;
// The plot area in cells (1-based, inclusive), and where the labels go.
constexpr int AREA_LEFT = 9, AREA_RIGHT = 78, AREA_TOP = 3, AREA_BOTTOM = 21;
constexpr int X_TICK_ROW = 22, X_LABEL_ROW = 23;

class chart_painter {
public:
    chart_painter(Framebuffer& fb, bool two_colours) : g_(fb), mono_(two_colours) {
        cw_ = fb.width() / static_cast<double>(COLS);
        ch_ = fb.height() / static_cast<double>(ROWS);
        // A brush about a half-block dot across: thin strokes would fade
        // into the background where a dot shows the average of its pixels.
        brush_ = std::max(1, static_cast<int>(std::lround(std::min(cw_, ch_ / 2) * 0.4)));
        left_ = px(AREA_LEFT - 1);
        right_ = px(AREA_RIGHT) - 1;
        // The top and bottom ticks in the middle of their lines, so that
        // their labels fall on those lines.
        top_ = py(AREA_TOP - 0.5);
        bottom_ = py(AREA_BOTTOM - 0.5);
    }

    int colour(int c) const { return mono_ ? (c == BLACK ? 0 : 1) : c; }

    // Text centred on a cell span: from column col, n cells, on line row.
    void text(int col, int row, const std::string& s, int c) {
        if (s.empty()) return;
        g_.set_color(colour(c));
        g_.set_text_justify(platform::CENTER_TEXT, platform::CENTER_TEXT);
        double n = static_cast<double>(std::min<size_t>(s.size(), COLS));
        g_.text_line(static_cast<int>(std::lround((col - 1 + n / 2) * cw_)),
                     static_cast<int>(std::lround((row - 0.5) * ch_)), s, colour(BLACK));
    }

    void axes(const PlotAxis& xs, const PlotAxis& ys) {
        xs_ = xs;
        ys_ = ys;
        g_.set_fill_style(platform::SOLID_FILL, colour(LIGHTGRAY));
        int w = std::max(1, brush_ / 2);
        g_.bar(left_ - w, top_, left_, bottom_ + w);
        g_.bar(left_ - w, bottom_, right_, bottom_ + w);
        char buf[32];
        for (double v = ys.lo; v <= ys.hi + ys.step / 2; v += ys.step) {
            int y = to_y(v);
            g_.set_fill_style(platform::SOLID_FILL, colour(DARKGRAY));
            if (v > ys.lo + ys.step / 2) g_.bar(left_ + 1, y, right_, y);  // grid
            g_.set_fill_style(platform::SOLID_FILL, colour(LIGHTGRAY));
            g_.bar(left_ - 2 * w, y - w / 2, left_ - w, y + w / 2);
            std::snprintf(buf, sizeof buf, "%g", clean(v, ys.step));
            std::string s = buf;
            int row = std::clamp(static_cast<int>(y / ch_) + 1, 1, ROWS);
            int n = std::min<int>(static_cast<int>(s.size()), AREA_LEFT - 2);
            text(AREA_LEFT - 1 - n, row, s.substr(0, static_cast<size_t>(n)), WHITE);
        }
        int last_end = 0;
        for (double v = xs.lo; v <= xs.hi + xs.step / 2; v += xs.step) {
            int x = to_x(v);
            g_.set_fill_style(platform::SOLID_FILL, colour(LIGHTGRAY));
            g_.bar(x - w / 2, bottom_ + w, x + w / 2, bottom_ + 2 * w);
            std::snprintf(buf, sizeof buf, "%g", clean(v, xs.step));
            std::string s = buf;
            int n = static_cast<int>(s.size());
            int col = std::clamp(static_cast<int>(x / cw_) + 1 - n / 2, 1, COLS - n + 1);
            if (col <= last_end) continue;  // would run into the label before
            text(col, X_TICK_ROW, s, WHITE);
            last_end = col + n;
        }
    }

    // A level across the plot area, dashed.
    void level(double v) {
        if (v < ys_.lo || v > ys_.hi) return;
        int y = to_y(v), r = std::max(1, brush_ / 2);
        int dash = std::max(2, static_cast<int>(2 * cw_));
        g_.set_fill_style(platform::SOLID_FILL, colour(YELLOW));
        for (int x = left_ + 1; x <= right_; x += 2 * dash) g_.bar(x, y - r, std::min(x + dash - 1, right_), y + r);
    }

    void curve(const plot_curve& c, int index) {
        g_.set_fill_style(platform::SOLID_FILL, colour(CURVE_COLOURS[index % 4]));
        bool dotted = mono_ && index > 0;
        size_t n = std::min(c.x.size(), c.y.size());
        int step = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (!std::isfinite(c.y[i]) || !std::isfinite(c.y[i + 1])) continue;
            stroke(to_x(c.x[i]), to_y(c.y[i]), to_x(c.x[i + 1]), to_y(c.y[i + 1]), dotted, step);
        }
        if (n == 1 && std::isfinite(c.y[0])) stroke(to_x(c.x[0]), to_y(c.y[0]), to_x(c.x[0]), to_y(c.y[0]), false, step);
    }

private:
    int px(double col) const { return static_cast<int>(std::lround(col * cw_)); }
    int py(double row) const { return static_cast<int>(std::lround(row * ch_)); }

    int to_x(double v) const {
        double f = (v - xs_.lo) / (xs_.hi - xs_.lo);
        return left_ + static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * (right_ - left_)));
    }
    int to_y(double v) const {
        double f = (v - ys_.lo) / (ys_.hi - ys_.lo);
        return bottom_ - static_cast<int>(std::lround(std::clamp(f, 0.0, 1.0) * (bottom_ - top_)));
    }

    // A tick's value without the dust of repeated adding.
    static double clean(double v, double step) {
        double r = std::round(v / step) * step;
        return std::fabs(r) < step * 1e-6 ? 0 : r;
    }

    // A square brush along the segment; dotted: every other brush length.
    void stroke(int x1, int y1, int x2, int y2, bool dotted, int& step) {
        int dx = x2 - x1, dy = y2 - y1;
        int n = std::max(std::abs(dx), std::abs(dy));
        int r = brush_ / 2;
        for (int i = 0; i <= n; ++i, ++step) {
            if (dotted && (step / (2 * brush_ + 1)) % 2) continue;
            int x = n ? x1 + dx * i / n : x1, y = n ? y1 + dy * i / n : y1;
            g_.bar(std::max(x - r, left_ + 1), y - r, std::min(x + r, right_), std::min(y + r, bottom_ - 1));
        }
    }

    Framebuffer& g_;
    bool mono_;
    double cw_, ch_;
    int brush_;
    int left_, right_, top_, bottom_;
    PlotAxis xs_{0, 1, 1, 0}, ys_{0, 1, 1, 0};
};

}  // namespace

void draw_chart(Framebuffer& fb, const plot_chart& c) {
    if (!fb.valid()) return;
    fb.clear();
    fb.set_text_style(platform::SMALL_FONT, platform::USER_CHAR_SIZE);
    fb.set_user_char_size(fb.width() / COLS, 8, fb.height() / ROWS, 8);
    chart_painter p(fb, platform::graphics_mode(fb.adapter()).colors < 16);

    double x_lo = INFINITY, x_hi = -INFINITY, y_lo = INFINITY, y_hi = -INFINITY;
    for (const plot_curve& k : c.curves) {
        size_t n = std::min(k.x.size(), k.y.size());
        for (size_t i = 0; i < n; ++i) {
            if (!std::isfinite(k.x[i]) || !std::isfinite(k.y[i])) continue;
            x_lo = std::min(x_lo, k.x[i]);
            x_hi = std::max(x_hi, k.x[i]);
            y_lo = std::min(y_lo, k.y[i]);
            y_hi = std::max(y_hi, k.y[i]);
        }
    }
    if (c.marked && std::isfinite(c.mark)) {
        y_lo = std::min(y_lo, c.mark);
        y_hi = std::max(y_hi, c.mark);
    }
    if (!(x_lo <= x_hi)) x_lo = x_hi = 0;
    if (!(y_lo <= y_hi)) y_lo = y_hi = 0;

    p.text(std::max(1, (COLS - static_cast<int>(c.title.size())) / 2 + 1), 1, c.title, WHITE);
    p.text(1, 2, c.y_label, WHITE);
    // The legend, each name in its curve's colour, from the right.
    int col = COLS + 1;
    std::vector<std::pair<std::string, int>> legend;
    for (size_t i = 0; i < c.curves.size(); ++i) legend.emplace_back(c.curves[i].name, CURVE_COLOURS[i % 4]);
    if (c.marked) legend.emplace_back(c.mark_name, YELLOW);
    for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
        col -= static_cast<int>(it->first.size()) + 3;
        if (col < static_cast<int>(c.y_label.size()) + 2) break;
        p.text(col, 2, it->first, it->second);
    }
    p.text(std::max(1, (COLS - static_cast<int>(c.x_label.size())) / 2 + 1), X_LABEL_ROW, c.x_label, WHITE);
    p.text(std::max(1, (COLS - static_cast<int>(c.footer.size())) / 2 + 1), ROWS, c.footer, LIGHTGRAY);

    p.axes(nice_axis(x_lo, x_hi, 10), nice_axis(y_lo, y_hi, 8));
    if (c.marked) p.level(c.mark);
    for (size_t i = 0; i < c.curves.size(); ++i) p.curve(c.curves[i], static_cast<int>(i));
}

bool show_chart(const plot_chart& c) {
    platform::Frontend& f = platform::frontend();
    if (f.color_mode() == platform::ColorMode::mono || !platform::register_fonts()) return false;
    Framebuffer fb(platform::detectgraph());
    if (!fb.valid()) return false;
    draw_chart(fb, c);
    if (!f.show_graphics(&fb)) return false;
    // The text screen back however the wait ends.
    struct back_to_text {
        platform::Frontend& f;
        ~back_to_text() { f.show_graphics(nullptr); }
    } guard{f};
    GETKEY();  // the key that closes the chart
    return true;
}

}  // namespace tool
