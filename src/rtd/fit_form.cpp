#include "rtd/fit_form.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "rtd/catalogue.h"
#include "rtd/custom.h"
#include "rtd/fit.h"
#include "rtd/screen.h"
#include "rtd/table_rules.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/getstrs.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/scan.h"
#include "tool/shown_text.h"
#include "tool/temperature.h"

namespace rtd {

using namespace tool;

namespace {

// The form window and its two columns of fields.
constexpr int FORM_X1 = 22, FORM_Y1 = 3, FORM_X2 = 60, FORM_Y2 = 19;
constexpr int FIELD_LEN = 10;
constexpr int T_X = 29, R_X = 44;
constexpr int FIRST_ROW = FORM_Y1 + 2;

// A field of FIELD_LEN with its edit flag.
using field = char[FIELD_LEN + 6];

struct point_text {
    field t, r;
};

struct form_state {
    point_text rows[FIT_ROWS];
    int row, col;  // the field the cursor comes back to
};
form_state form{};

char* field_of(int row, int col) { return col == 0 ? form.rows[row].t : form.rows[row].r; }
int field_x(int col) { return col == 0 ? T_X : R_X; }

void draw_fields() {
    conio::textattr(BOX);
    for (int i = 0; i < FIT_ROWS; ++i)
        for (int col = 0; col < 2; ++col) {
            conio::gotoxy(field_x(col), FIRST_ROW + i);
            conio::cprintf("%-*.*s", FIELD_LEN, FIELD_LEN, field_of(i, col));
        }
}

void open_form(const char* model) {
    openwindow(FORM_X1, FORM_Y1, FORM_X2, FORM_Y2, " Calibration points ", model);
    const char unit[2] = {curset.unit == 'F' ? 'F' : 'C', '\0'};
    std::string rows = "      Temp. (°@)     Resistance (Ω)\n"_cp;
    for (int i = 1; i <= FIT_ROWS; ++i) {
        char label[8];
        std::snprintf(label, sizeof label, " %2d.\n", i);
        rows += label;
    }
    rows += "\n(Ex: '100' and '138.506')";
    putwindow(rows.c_str(), unit);
    draw_fields();
}

// Edits the fields until the user asks for the fit (F10, Return on a line
// with nothing in it, or Return on the last field) or leaves with Esc.
// Like the column editor, a key that is no move stays on the field.
int edit_form() {
    putmsg("Return on a blank line or F10 fits.  ESC cancels.");
    for (;;) {
        char* s = field_of(form.row, form.col);
        const int x = field_x(form.col), y = FIRST_ROW + form.row;
        putattr(BOXREV, x - 1, y - 1, x + FIELD_LEN - 1, y - 1);
        const int key = getstring(x, y, FIELD_LEN, s);
        putattr(BOX, x - 1, y - 1, x + FIELD_LEN - 1, y - 1);
        switch (key) {
        case KEY_ESC:
        case KEY_F10: return key;
        case KEY_UP:
            if (form.row > 0) --form.row;
            continue;
        case KEY_DOWN:
            if (form.row < FIT_ROWS - 1) ++form.row;
            continue;
        case KEY_LEFT: form.col = 0; continue;
        case KEY_RIGHT: form.col = 1; continue;
        default: break;
        }
        if ((key & 0xFF) != KEY_ENTER) continue;
        const point_text& p = form.rows[form.row];
        if (is_blank(p.t) && is_blank(p.r)) return KEY_F10;
        if (form.col == 0) {
            form.col = 1;
        } else if (form.row < FIT_ROWS - 1) {
            ++form.row;
            form.col = 0;
        } else {
            return KEY_F10;
        }
    }
}

// A reason in a window of its own, broken into lines, until Return.
void show_reason(const std::string& utf8) {
    constexpr size_t WIDTH = 44;
    const std::string text = shown_text(utf8, Encoding::utf8, Encoding::cp437, 4 * WIDTH);
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > WIDTH) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    size_t wide = 0;
    std::string body;
    for (const std::string& l : lines) {
        wide = std::max(wide, l.size());
        for (char c : l) body += c == '@' ? std::string("@@") : std::string(1, c);
        body += '\n';
    }
    const int w = static_cast<int>(std::max(wide, std::strlen(" Press Return ")) + 2);
    const int x1 = (platform::SCREEN_COLS - w) / 2;
    const int y1 = 13;
    error_box(x1, y1, x1 + w + 1, y1 + static_cast<int>(lines.size()) + 1, " Press Return ", body.c_str(),
              [] {
                  while (GETKEY() != KEY_ENTER) {
                  }
                  return static_cast<int>(KEY_ENTER);
              });
}

// The typed points in °C; on a fault its message, with the cursor put on
// the field at fault.
std::string read_points(std::vector<fit_point>& pts, std::vector<double>& typed_t) {
    pts.clear();
    typed_t.clear();
    for (int i = 0; i < FIT_ROWS; ++i) {
        const point_text& p = form.rows[i];
        const bool no_t = is_blank(p.t), no_r = is_blank(p.r);
        if (no_t && no_r) continue;
        if (no_t || no_r) {
            form.row = i;
            form.col = no_t ? 0 : 1;
            char msg[64];
            std::snprintf(msg, sizeof msg, " Point %d needs a temperature and a resistance", i + 1);
            return msg;
        }
        const std::optional<double> t = read_number(p.t);
        const std::optional<double> r = read_number(p.r);
        if (!t || !r) {
            form.row = i;
            form.col = t ? 1 : 0;
            return not_a_number(t ? p.r : p.t);
        }
        typed_t.push_back(*t);
        pts.push_back({curset.unit == 'F' ? fahrenheit_to_celsius(*t) : *t, *r});
    }
    return "";
}

// A value as the result window shows it: fixed decimals, no "-0".
std::string fixed(double v, int decimals) {
    const double half = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(v) < half) v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Eight significant digits: more than a field of the editors holds, as
// many as a calibration carries.
std::string coeff_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.8g", v);
    return buf;
}

// Pads s to n characters.
std::string pad(std::string s, size_t n) {
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
}
std::string right(const std::string& s, size_t n) { return s.size() < n ? std::string(n - s.size(), ' ') + s : s; }

// The result window of a fit: its coefficient lines, then every point's
// residual in ohms and in the unit in force. Returns Return or Esc.
int show_result(const char* title, const std::vector<std::string>& coeff_lines,
                const std::vector<fit_residual>& res, const std::vector<double>& typed_t, double max_c,
                double std_c) {
    const bool fahrenheit = curset.unit == 'F';
    const double per_c = fahrenheit ? 1.8 : 1.0;  // a difference of 1 °C in the unit shown
    const char* deg = fahrenheit ? "°F"_cp : "°C"_cp;
    // As high as its lines: the coefficients, a blank line, the heading,
    // the points, a blank line and the summary.
    const int lines = static_cast<int>(coeff_lines.size() + res.size()) + 4;
    openwindow(3, 2, 78, 3 + lines, title, " Return binds the table.  ESC goes back ");
    std::string body;
    for (const std::string& l : coeff_lines) body += l + '\n';
    const std::string temp = std::string("(") + deg + ")";
    body += "\n No." + right("Temp. " + temp, 12) + right("Resistance (Ω)"_cp, 16) + right("Residual (Ω)"_cp, 15) +
            right("Residual " + temp, 15) + '\n';
    for (size_t i = 0; i < res.size(); ++i) {
        char no[24];
        std::snprintf(no, sizeof no, "%3zu.", i + 1);
        body += std::string(no) + right(fixed(typed_t[i], 3), 12) + right(fixed(res[i].r, 4), 16) +
                right(fixed(res[i].ohm, 5), 15) + right(fixed(res[i].c * per_c, 4), 15) + '\n';
    }
    body += '\n';
    body += "Largest residual " + fixed(max_c * per_c, 4) + ' ' + deg + "     standard deviation " +
            fixed(std_c * per_c, 4) + ' ' + deg;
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

// Callendar-Van Dusen: the fit, its window and, on Return, the binding.
// -1 when the fit is refused, 0 on Esc or a refused binding, 1 bound.
int fit_and_bind_cvd(const std::vector<fit_point>& pts, const std::vector<double>& typed_t) {
    cvd_fit f{};
    const std::string reason = fit_cvd(pts, f);
    if (!reason.empty()) {
        show_reason("The points cannot be fitted: " + reason + ".");
        return -1;
    }
    char r0[32];
    std::snprintf(r0, sizeof r0, "R0 = %.4f Ω", f.r0);
    const std::string r0_cp = shown_text(r0, Encoding::utf8, Encoding::cp437, 40);
    const std::vector<std::string> lines = {
        pad(r0_cp, 22) + "A = " + pad(coeff_text(f.k.a), 16) + "α = "_cp + coeff_text(f.cal.alpha),
        pad("", 22) + "B = " + pad(coeff_text(f.k.b), 16) + "δ = "_cp + coeff_text(f.cal.delta),
        pad("", 22) + "C = " + pad(coeff_text(f.k.c), 16) + "ß = "_cp + coeff_text(f.cal.beta),
    };
    if (show_result(" Callendar-Van Dusen fit ", lines, f.points, typed_t, f.max_residual_c, f.std_residual_c) !=
        KEY_ENTER)
        return 0;
    if (!within(f.r0, R0_LOWEST, R0_HIGHEST)) {
        show_reason("The fitted R0 is outside the 0.99 to 6000 ohms a table may have.");
        return 0;
    }
    if (valid_cvd_coeff(f.k.a, f.k.b, f.k.c) != 1) return 0;
    use_custom_cvd(f.k.a, f.k.b, f.k.c);
    table_list[cust].r0 = static_cast<float>(f.r0);
    return 1;
}

}  // namespace

int fit_from_points() {
    form.row = form.col = 0;
    open_form(" Callendar-Van Dusen ");
    for (;;) {
        if (edit_form() == KEY_ESC) {
            closewindow();
            return 0;
        }
        std::vector<fit_point> pts;
        std::vector<double> typed_t;
        const std::string fault = read_points(pts, typed_t);
        if (!fault.empty()) {
            error_msg(fault.c_str());
            continue;
        }
        const int r = fit_and_bind_cvd(pts, typed_t);
        if (r == 1) {
            closewindow();
            return 1;
        }
    }
}

void reset_fit_form() { form = {}; }

}  // namespace rtd
