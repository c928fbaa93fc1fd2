#include "rtd/fit_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/video.h"
#include "rtd/current_table.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/fixed.h"
#include "tool/error_window.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/shown_text.h"
#include "tool/word_wrap.h"

namespace rtd {

using namespace tool;

namespace {

std::string cp437_of(const std::string& utf8) { return shown_text(utf8, Encoding::utf8, Encoding::cp437, 400); }

// Eight significant digits: more than a field of the editors holds, as
// many as a calibration carries.
std::string coeff_text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.8g", v);
    return buf;
}

std::string pad(std::string s, size_t n) {
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
}
std::string right(const std::string& s, size_t n) { return s.size() < n ? std::string(n - s.size(), ' ') + s : s; }

int wait_return() {
    while (GETKEY() != KEY_ENTER) {
    }
    return KEY_ENTER;
}

// Three lines: the base resistance at the left, the coefficients beside it.
std::vector<std::string> coeff_lines(const fit_result& f) {
    std::vector<std::string> lines(3);
    if (f.model == fit_model::cvd) {
        const cvd_fit& c = f.cvd;
        lines[0] = pad(cp437_of("R0 = " + tool::fixed_text_unsigned_zero(c.r0, 4) + " Ω"), 22);
        const double abc[3] = {c.k.a, c.k.b, c.k.c};
        const double greek[3] = {c.cal.alpha, c.cal.delta, c.cal.beta};
        const char* const names[3] = {"A = ", "B = ", "C = "};
        const char* const greek_names[3] = {"α = "_cp, "δ = "_cp, "ß = "_cp};
        for (int i = 0; i < 3; ++i)
            lines[i] = pad(lines[i], 22) + names[i] + pad(coeff_text(abc[i]), 16) + greek_names[i] + coeff_text(greek[i]);
        return lines;
    }
    const its_fit& g = f.its;
    const its_subrange* sub = subrange_of(f.model);
    lines[0] = cp437_of("R(0.01 °C) = " + tool::fixed_text_unsigned_zero(g.r_tpw, 4) + " Ω");
    lines[1] = g.r_tpw_fitted ? "  (fitted)" : "  (as given)";
    for (int i = 0; i < sub->terms; ++i) lines[i] = pad(lines[i], 30) + sub->names[i] + " = " + coeff_text(g.coef[i]);
    return lines;
}

}  // namespace

std::string model_title(fit_model m) {
    if (m == fit_model::cvd) return "Callendar-Van Dusen";
    return "ITS-90 subrange " + std::to_string(subrange_of(m)->number);
}

void show_reason(const std::string& utf8) {
    constexpr size_t WIDTH = 44;
    const std::vector<std::string> lines = tool::word_wrap(cp437_of(utf8), WIDTH);
    size_t wide = std::strlen(" Press Return ");
    std::string body;
    for (const std::string& l : lines) {
        wide = std::max(wide, l.size());
        for (char c : l) body += c == '@' ? std::string("@@") : std::string(1, c);
        body += '\n';
    }
    const int w = static_cast<int>(wide) + 2;
    const int x1 = (platform::SCREEN_COLS - w) / 2, y1 = 13;
    error_box(x1, y1, x1 + w + 1, y1 + static_cast<int>(lines.size()) + 1, " Press Return ", body.c_str(),
              wait_return);
}

int show_fit(const fit_result& f, const std::vector<double>& typed_t) {
    const std::vector<fit_residual>& res = f.residuals();
    const double max_c = f.max_residual_c(), std_c = f.std_residual_c();
    const bool fahrenheit = curset.unit == 'F';
    const double per_c = fahrenheit ? 1.8 : 1.0;  // a difference of 1 °C in the unit shown
    const std::string deg = fahrenheit ? "°F"_cp : "°C"_cp;

    const std::vector<std::string> head = coeff_lines(f);
    // As high as its lines: the coefficients, a blank line, the heading,
    // the points, a blank line and the summary.
    const int lines = static_cast<int>(head.size() + res.size()) + 4;
    const std::string title = " " + model_title(f.model) + " fit ";
    openwindow(3, 2, 78, 3 + lines, title.c_str(), " Return binds the table.  ESC goes back ");
    std::string body;
    for (const std::string& l : head) body += l + '\n';
    const std::string unit = "(" + deg + ")";
    body += "\n No." + right("Temp. " + unit, 12) + right("Resistance (Ω)"_cp, 16) + right("Residual (Ω)"_cp, 15) +
            right("Residual " + unit, 15) + '\n';
    for (size_t i = 0; i < res.size(); ++i) {
        char no[24];
        std::snprintf(no, sizeof no, "%3zu.", i + 1);
        body += std::string(no) + right(tool::fixed_text_unsigned_zero(typed_t[i], 3), 12) + right(tool::fixed_text_unsigned_zero(res[i].r, 4), 16) +
                right(tool::fixed_text_unsigned_zero(res[i].ohm, 5), 15) + right(tool::fixed_text_unsigned_zero(res[i].c * per_c, 4), 15) + '\n';
    }
    body += "\nLargest residual " + tool::fixed_text_unsigned_zero(max_c * per_c, 4) + ' ' + deg + "     standard deviation " +
            tool::fixed_text_unsigned_zero(std_c * per_c, 4) + ' ' + deg;
    putwindow(body.c_str());
    putmsg("Return binds the fitted table.  ESC goes back.");
    for (;;) {
        const int key = GETKEY();
        if (key == KEY_ENTER || key == KEY_ESC) {
            closewindow();
            return key;
        }
    }
}

}  // namespace rtd
