// The chart of curves: round ticks, what lands where on the frame, the
// texts on the cells of the text screen, and the half-block frame's bytes.
#include "tool/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/adapter.h"
#include "platform/graphics_terminal.h"

using namespace tool;
using platform::Framebuffer;

namespace {

// A warm-up-like pair of curves over 0..60 and a level at 400.
plot_chart sample_chart() {
    plot_chart c;
    c.title = "Heat-up at 1500 watts";
    c.y_label = "Temp, F";
    c.x_label = "Time, minutes";
    c.footer = "Press a key";
    plot_curve a{{}, {}, "Linear"}, b{{}, {}, "Columns"};
    for (int i = 0; i <= 100; ++i) {
        double t = 0.6 * i;
        a.x.push_back(t);
        a.y.push_back(70 + 400 * (1 - std::exp(-t / 20)));
        b.x.push_back(t);
        b.y.push_back(70 + 330 * (1 - std::exp(-t / 15)));
    }
    c.curves = {a, b};
    c.marked = true;
    c.mark = 400;
    c.mark_name = "Final 400";
    return c;
}

int count(const Framebuffer& fb, int colour) {
    int n = 0;
    for (uint8_t p : fb.pixels()) n += p == colour;
    return n;
}

// The text screen cell a text line is shown on in half blocks: the line
// under its middle, the column where its text starts.
struct cell_at {
    int col, row;
};
cell_at shown_at(const Framebuffer& fb, const platform::TextLine& t) {
    int row = (t.top + t.bottom) / 2 * 25 / fb.height();
    int n = static_cast<int>(t.text.size());
    int start = (t.left + t.right) / 2 * 80 / fb.width() - n / 2;
    return {start + 1, row + 1};
}

const platform::TextLine* line_of(const Framebuffer& fb, const std::string& text) {
    for (const auto& t : fb.text_lines())
        if (t.text == text) return &t;
    return nullptr;
}

}  // namespace

TEST(Plot, TickSteps) {
    struct Case {
        double span;
        int most;
        double want;
    } cases[] = {
        {10, 10, 1}, {95, 10, 10}, {100, 10, 10}, {101, 10, 20}, {0.37, 8, 0.05}, {450, 8, 100}, {7e6, 5, 2e6},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(nice_axis(0, c.span, c.most).step, c.want) << c.span << " / " << c.most;

    PlotAxis r = nice_axis(70, 451, 8);
    EXPECT_DOUBLE_EQ(r.step, 50);
    EXPECT_DOUBLE_EQ(r.lo, 50);
    EXPECT_DOUBLE_EQ(r.hi, 500);
    // A flat curve still gets an axis around its value, not a zero span.
    r = nice_axis(250, 250, 8);
    EXPECT_LT(r.lo, 250);
    EXPECT_GT(r.hi, 250);
    r = nice_axis(NAN, 3, 8);
    EXPECT_LT(r.lo, r.hi);
}

TEST(Plot, CurvesMarkAndTextsWhereTheyBelong) {
    ASSERT_TRUE(platform::register_fonts());
    Framebuffer fb(platform::VGA);
    draw_chart(fb, sample_chart());

    // Each curve in its own colour, the level in yellow; below the legend
    // (which names them in their colours) all in the area between the
    // labels (columns 9-78, lines 3-21).
    for (int colour : {11, 12, 14}) {
        EXPECT_GT(count(fb, colour), 500) << colour;
        for (int y = 2 * 480 / 25; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) == colour && colour != 14) {
                    ASSERT_GE(x, 8 * 8) << colour;
                    ASSERT_LT(x, 78 * 8) << colour;
                    ASSERT_GE(y, 2 * 480 / 25) << colour;
                    ASSERT_LT(y, 21 * 480 / 25) << colour;
                }
    }
    // The linear curve starts at the bottom left (70 on an axis from 50)
    // and ends above the other one.
    auto column_of = [&](int x, int colour) {
        for (int y = 0; y < fb.height(); ++y)
            if (fb.pixel(x, y) == colour) return y;
        return -1;
    };
    int right = 77 * 8;
    ASSERT_GT(column_of(right, 11), 0);
    ASSERT_GT(column_of(right, 12), 0);
    EXPECT_LT(column_of(right, 11), column_of(right, 12));  // higher on screen: warmer

    // Texts on the cells the layout gives them.
    struct Want {
        const char* text;
        int col, row;
    } wants[] = {
        {"Temp, F", 1, 2}, {"Time, minutes", 34, 23}, {"Press a key", 35, 25}, {"0", 9, 22}, {"500", 5, 3},
    };
    for (const Want& w : wants) {
        const platform::TextLine* t = line_of(fb, w.text);
        ASSERT_NE(t, nullptr) << w.text;
        cell_at at = shown_at(fb, *t);
        EXPECT_EQ(at.row, w.row) << w.text;
        EXPECT_NEAR(at.col, w.col, 1) << w.text;
    }
    // The legend names each curve in its colour, the final level in yellow.
    ASSERT_NE(line_of(fb, "Linear"), nullptr);
    EXPECT_EQ(line_of(fb, "Linear")->color, 11);
    EXPECT_EQ(line_of(fb, "Columns")->color, 12);
    EXPECT_EQ(line_of(fb, "Final 400")->color, 14);
    EXPECT_EQ(shown_at(fb, *line_of(fb, "Final 400")).row, 2);
}

TEST(Plot, TwoColoursAndDegenerateCurves) {
    ASSERT_TRUE(platform::register_fonts());
    // In two colours every pixel is 0 or 1, and the second curve is dotted
    // so the two can still be told apart.
    Framebuffer cga(platform::CGA);
    plot_chart c = sample_chart();
    draw_chart(cga, c);
    int lit = 0;
    for (uint8_t p : cga.pixels()) {
        ASSERT_LE(p, 1);
        lit += p;
    }
    EXPECT_GT(lit, 1000);

    // No samples, a single one, and values that are not numbers: drawn
    // without a fault, the axes still there.
    for (auto curve : {plot_curve{{}, {}, "none"}, plot_curve{{5}, {300}, "one"},
                       plot_curve{{0, 1, 2}, {NAN, INFINITY, 100}, "odd"}}) {
        Framebuffer fb(platform::VGA);
        plot_chart d;
        d.curves = {curve};
        draw_chart(fb, d);
        EXPECT_GT(count(fb, 7), 100) << curve.name;
    }
}

TEST(Plot, HalfBlockFirstFrameIsSmallAndCarriesTheTexts) {
    ASSERT_TRUE(platform::register_fonts());
    for (auto mode : {platform::ColorMode::truecolor, platform::ColorMode::xterm256, platform::ColorMode::ansi16}) {
        Framebuffer fb(mode == platform::ColorMode::ansi16 ? platform::EGA : platform::VGA);
        draw_chart(fb, sample_chart());
        platform::HalfBlockEncoder e(mode);
        const std::string bytes = e.update(fb, 0);
        EXPECT_LT(bytes.size(), 40u * 1024) << static_cast<int>(mode);
        for (const char* s : {"Heat-up at 1500 watts", "Time, minutes", "Final 400", "Press a key"})
            EXPECT_NE(bytes.find(s), std::string::npos) << s;
        EXPECT_NE(bytes.find("\u2580"), std::string::npos);  // the picture itself, in half blocks
        EXPECT_TRUE(e.update(fb, 100).empty());  // nothing more until the frame changes
    }
}
