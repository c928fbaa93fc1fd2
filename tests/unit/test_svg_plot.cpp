// The SVG line plot: round ticks over the data, a well-formed document with
// the curves where their values put them, the marks, legend and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "../support/xml_parse.h"
#include "platform/cp437.h"
#include "tool/svg_plot.h"

namespace {

TEST(SvgPlot, NiceAxisTicks) {
    struct Case {
        double lo, hi;
        int ticks;
        tool::PlotAxis want;
    } cases[] = {
        {0, 87.3, 10, {0, 90, 10, 0}},
        {70, 400, 8, {50, 400, 50, 0}},
        {0, 1.3, 10, {0, 1.4, 0.2, 1}},
        {-40, 212, 8, {-50, 250, 50, 0}},
        {0, 0.0123, 5, {0, 0.015, 0.005, 3}},
        {400, 400, 8, {360, 440, 10, 0}},  // one value: widened around it
        {0, 0, 10, {-1, 1, 0.2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
        const tool::PlotAxis a = tool::nice_axis(c.lo, c.hi, c.ticks);
        EXPECT_NEAR(a.lo, c.want.lo, 1e-9);
        EXPECT_NEAR(a.hi, c.want.hi, 1e-9);
        EXPECT_NEAR(a.step, c.want.step, 1e-12);
        EXPECT_EQ(a.decimals, c.want.decimals);
        EXPECT_LE(a.lo, std::min(c.lo, c.hi));
        EXPECT_GE(a.hi, std::max(c.lo, c.hi));
    }
}

TEST(SvgPlot, XmlTextEscapesMarkupAndWidensCp437) {
    EXPECT_EQ(tool::xml_text("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
    EXPECT_EQ(tool::xml_text("Temperature, °F"_cp), "Temperature, &#176;F");
    EXPECT_EQ(tool::xml_text(std::string("x\ty\x01")), "x y ");
}

// The points of a polyline as pairs of numbers.
std::vector<std::pair<double, double>> points(const std::string& s) {
    std::vector<std::pair<double, double>> r;
    std::istringstream in(s);
    std::string p;
    while (in >> p) {
        const size_t comma = p.find(',');
        r.emplace_back(std::atof(p.substr(0, comma).c_str()), std::atof(p.substr(comma + 1).c_str()));
    }
    return r;
}

std::string svg_of(const tool::Plot& plot) {
    tool::TextOutput out;
    tool::write_svg_plot(out, plot);
    return out.text;
}

TEST(SvgPlot, DocumentHoldsCurvesAxesLegendAndMark) {
    tool::Plot plot;
    plot.title = "Heat <up> & away";
    plot.x_label = "Time, min";
    plot.y_label = "Temperature, °F"_cp;
    plot.note = "never reaches 400";
    plot.curves.push_back({"linear", "#c00000", {0, 10, 20, 30}, {70, 200, 300, 350}});
    plot.curves.push_back({"columns", "#0050c0", {0, 15, NAN, 30}, {70, 250, 1, 390}, true});
    plot.marks.push_back({400, "final 400 °F"_cp, "#008000"});
    const std::string svg = svg_of(plot);
    const XmlDocument doc = parse_xml(svg);
    ASSERT_EQ(doc.error, "") << svg;
    ASSERT_FALSE(doc.elements.empty());
    EXPECT_EQ(doc.elements[0].name, "svg");
    EXPECT_EQ(doc.elements[0].attrs.at("width"), "800");
    for (unsigned char c : svg) EXPECT_LT(c, 0x80) << "the document is ASCII";

    std::vector<std::string> texts;
    for (const XmlElement* t : doc.all("text")) texts.push_back(t->text);
    for (const char* want : {"Heat <up> & away", "Time, min", "Temperature, \u00B0F", "final 400 \u00B0F", "linear",
                             "columns", "never reaches 400", "0", "30", "350", "400"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;

    // x from 0 to 30 by 5 over 80 .. 620 px; y from 50 to 400 by 50 over 430 .. 60.
    const auto curves = doc.all("polyline");
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0]->attrs.at("stroke"), "#c00000");
    const auto linear = points(curves[0]->attrs.at("points"));
    ASSERT_EQ(linear.size(), 4u);
    auto x_px = [](double x) { return 80 + x / 30 * 540; };
    auto y_px = [](double y) { return 430 - (y - 50) / 350 * 370; };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(linear[i].first, x_px(plot.curves[0].x[i]), 0.051);
        EXPECT_NEAR(linear[i].second, y_px(plot.curves[0].y[i]), 0.051);
    }
    // A point without a value is left out, not drawn at a made-up place.
    const auto columns = points(curves[1]->attrs.at("points"));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_NEAR(columns[2].second, y_px(390), 0.051);
    EXPECT_EQ(curves[1]->attrs.count("stroke-dasharray"), 1u);

    // The mark spans the plot at its value.
    bool marked = false;
    for (const XmlElement* l : doc.all("line"))
        if (l->attrs.count("stroke-dasharray") && std::fabs(std::atof(l->attrs.at("y1").c_str()) - y_px(400)) < 0.051)
            marked = std::atof(l->attrs.at("x1").c_str()) == 80 && std::atof(l->attrs.at("x2").c_str()) == 620;
    EXPECT_TRUE(marked);
}

TEST(SvgPlot, EmptyPlotIsStillADocument) {
    tool::Plot plot;
    const XmlDocument doc = parse_xml(svg_of(plot));
    EXPECT_EQ(doc.error, "");
    EXPECT_TRUE(doc.all("polyline").empty());
}

}  // namespace
