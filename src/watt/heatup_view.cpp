#include "watt/heatup_view.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/filename.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"
#include "tool/putxy.h"
#include "tool/records.h"
#include "watt/units.h"

namespace watt {

namespace {

std::string shown(char code, double v) {
    char buf[16];
    convert_back(code, static_cast<float>(v), buf);
    return std::string(tool::trim_blanks(buf));
}

// The unit letter of a temperature, plain: the chart's strokes have no
// degree sign.
const char* temp_letter() { return tempunit == 1 ? "C" : "F"; }

}  // namespace

tool::plot_chart heatup_chart(const heatup_problem& p, const heatup_curve& c) {
    tool::plot_chart chart;
    chart.title = "Heat-up of " + std::string(dialogs::fileset.file) + ".WAT with " + shown('x', p.power) + " W";
    chart.y_label = std::string("Temp, ") + temp_letter();
    chart.x_label = std::string("Time, ") + timename[timeunit];
    chart.footer = "Press a key to return";
    tool::plot_curve linear{{}, {}, "Linear losses"}, columns{{}, {}, "Column losses"};
    for (const heatup_sample& s : c.samples) {
        double t = to_display('i', s.time);
        linear.x.push_back(t);
        linear.y.push_back(to_display('t', s.linear));
        columns.x.push_back(t);
        columns.y.push_back(to_display('t', s.columns));
    }
    chart.curves = {std::move(linear), std::move(columns)};
    chart.marked = true;
    chart.mark = to_display('t', p.tf);
    chart.mark_name = "Final " + shown('t', p.tf) + " " + temp_letter();
    return chart;
}

void show_heatup(const heatup_problem& p, const heatup_curve& c) {
    if (!tool::show_chart(heatup_chart(p, c))) heatup_table(p, c);
}

void heatup_table(const heatup_problem& p, const heatup_curve& c) {
    constexpr int X1 = 13, Y1 = 2, X2 = 68, Y2 = 23, LEFT = X1 + 3, COL = 15;
    tool::openwindow(X1, Y1, X2, Y2, " Heat-up ", " Press a key ");
    // Each column right-justified in COL characters, a highlight marked up
    // around its text only.
    auto cell = [](const std::string& s, bool hi) {
        std::string pad(static_cast<size_t>(std::max(0, COL - static_cast<int>(s.size()))), ' ');
        return hi ? pad + "{" + s + "}" : pad + s;
    };
    const std::string head = std::string("Time, ") + timename[timeunit];
    const std::string linear = std::string("Linear, ") + tempname[tempunit];
    const std::string columns = std::string("Columns, ") + tempname[tempunit];
    tool::putxy(("{" + cell(head, false) + cell(linear, false) + cell(columns, false) + "}").c_str(), LEFT, Y1 + 1);
    const size_t n = c.samples.size();
    for (int r = 0; r < TABLE_ROWS && n > 0; ++r) {
        const heatup_sample& s = c.samples[n == 1 ? 0 : static_cast<size_t>(r) * (n - 1) / (TABLE_ROWS - 1)];
        // A temperature at or above the final one is highlighted.
        std::string line = cell(shown('i', s.time), false) + cell(shown('t', s.linear), s.linear >= p.tf) +
                           cell(shown('t', s.columns), s.columns >= p.tf);
        tool::putxy(line.c_str(), LEFT, Y1 + 2 + r);
    }
    std::string final_line = "Final temperature: {" + shown('t', p.tf) + " " + tempname[tempunit] + "}";
    tool::putxy(final_line.c_str(), X1 + 2, Y2 - 2);
    auto reached = [&](const heatup_outcome& o) {
        return o.time_to_final ? shown('i', *o.time_to_final) + " " + timename[timeunit] : std::string("never");
    };
    std::string when = "Reached: linear " + reached(c.linear) + ", columns " + reached(c.columns);
    tool::putxy(when.substr(0, X2 - X1 - 3).c_str(), X1 + 2, Y2 - 1);
    tool::GETKEY();
    tool::closewindow();
}

}  // namespace watt
