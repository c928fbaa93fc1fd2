#include "rtd/fit_form.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "rtd/catalogue.h"
#include "rtd/fit.h"
#include "rtd/fit_window.h"
#include "rtd/screen.h"
#include "rtd/table_rules.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/scan.h"
#include "tool/select.h"
#include "tool/temperature.h"

namespace rtd {

using namespace tool;

namespace {

// The form window and its two columns of fields; a model of ITS-90 has a
// line more, R(0.01 °C), in the resistance column only.
constexpr int FORM_X1 = 22, FORM_Y1 = 3, FORM_X2 = 60, FORM_Y2 = 19;
constexpr int FIELD_LEN = 10;
constexpr int T_X = 29, R_X = 44;
constexpr int FIRST_ROW = FORM_Y1 + 2;
constexpr int TPW_LINE = FIT_ROWS;  // the line index of R(0.01 °C)

// A field of FIELD_LEN with its edit flag.
using field = char[FIELD_LEN + 6];

struct point_text {
    field t, r;
};

struct form_state {
    point_text rows[FIT_ROWS];
    field tpw;  // R(0.01 °C) of an ITS-90 fit; blank: fitted
    fit_model model;
    int row, col;  // the field being edited
};
form_state form{};

bool its_model() { return form.model != fit_model::cvd; }
int last_line() { return its_model() ? TPW_LINE : FIT_ROWS - 1; }

char* field_of(int row, int col) {
    if (row == TPW_LINE) return form.tpw;
    return col == 0 ? form.rows[row].t : form.rows[row].r;
}
int field_x(int col) { return col == 0 ? T_X : R_X; }

void draw_field(int row, int col) {
    conio::textattr(BOX);
    conio::gotoxy(field_x(col), FIRST_ROW + row);
    conio::cprintf("%-*.*s", FIELD_LEN, FIELD_LEN, field_of(row, col));
}

void open_form() {
    const std::string subtitle = " " + model_title(form.model) + " ";
    openwindow(FORM_X1, FORM_Y1, FORM_X2, FORM_Y2, " Calibration points ", subtitle.c_str());
    const char unit[2] = {curset.unit == 'F' ? 'F' : 'C', '\0'};
    std::string lines = "      Temp. (°@)     Resistance (Ω)\n"_cp;
    for (int i = 1; i <= FIT_ROWS; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, " %2d.\n", i);
        lines += label;
    }
    lines += its_model() ? " R(0.01°C) if known:\n(Blank: fitted with the rest)"_cp : "\n(Ex: '100' and '138.506')";
    putwindow(lines.c_str(), unit);
    for (int i = 0; i < FIT_ROWS; ++i) {
        draw_field(i, 0);
        draw_field(i, 1);
    }
    if (its_model()) draw_field(TPW_LINE, 1);
}

// Edits the fields until the user asks for the fit (F10, Return on a line
// with nothing in it, or Return on the last field) or leaves with Esc.
// As in the column editor, a key that is no move edits the field again.
int edit_form() {
    putmsg("Return on a blank line or F10 fits.  ESC cancels.");
    for (;;) {
        if (form.row == TPW_LINE) form.col = 1;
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
            if (form.row < last_line()) ++form.row;
            continue;
        case KEY_LEFT: form.col = 0; continue;
        case KEY_RIGHT: form.col = 1; continue;
        default: break;
        }
        if ((key & 0xFF) != KEY_ENTER) continue;
        if (form.row == TPW_LINE) return KEY_F10;
        const point_text& p = form.rows[form.row];
        if (is_blank(p.t) && is_blank(p.r)) return KEY_F10;
        if (form.col == 0) {
            form.col = 1;
        } else if (form.row < last_line()) {
            ++form.row;
            form.col = 0;
        } else {
            return KEY_F10;
        }
    }
}

// The typed points in °C, and R(0.01 °C) (0: to be fitted); on a fault
// its message, with the cursor put on the field at fault.
std::string read_form(std::vector<fit_point>& pts, std::vector<double>& typed_t, double& r_tpw) {
    auto fault = [](int row, int col, std::string msg) {
        form.row = row;
        form.col = col;
        return msg;
    };
    for (int i = 0; i < FIT_ROWS; ++i) {
        const point_text& p = form.rows[i];
        const bool no_t = is_blank(p.t), no_r = is_blank(p.r);
        if (no_t && no_r) continue;
        if (no_t || no_r) {
            char msg[64];
            std::snprintf(msg, sizeof msg, " Point %d needs a temperature and a resistance", i + 1);
            return fault(i, no_t ? 0 : 1, msg);
        }
        const std::optional<double> t = read_number(p.t);
        if (!t) return fault(i, 0, not_a_number(p.t));
        const std::optional<double> r = read_number(p.r);
        if (!r) return fault(i, 1, not_a_number(p.r));
        typed_t.push_back(*t);
        pts.push_back({curset.unit == 'F' ? fahrenheit_to_celsius(*t) : *t, *r});
    }
    r_tpw = 0.0;
    if (its_model() && !is_blank(form.tpw)) {
        const std::optional<double> r = read_number(form.tpw);
        if (!r) return fault(TPW_LINE, 1, not_a_number(form.tpw));
        r_tpw = *r;
    }
    return "";
}

// The model picker; false on Esc. The window is closed either way.
bool choose_model() {
    static const fit_model models[] = {fit_model::cvd, fit_model::its90_4, fit_model::its90_8, fit_model::its90_7};
    static const int keys[] = {'c', '4', '8', '7', KEY_ESC, 0};
    std::string text = "{C}allendar-Van Dusen  -200 to 850 °C\n"_cp;
    for (int i = 1; i < 4; ++i) {
        const its_subrange* s = subrange_of(models[i]);
        char line[64];
        std::snprintf(line, sizeof line, "ITS-90 {%d}   %g to %g ", s->number, s->t_min, s->t_max);
        text += line + std::string("°C\n"_cp);
    }
    int start = 0;
    while (models[start] != form.model) ++start;
    openwindow(42, 8, 80, 13, " Fit model ", "");
    putmsg("Choose the equation to fit.");
    putwindow(text.c_str());
    const int pick = select(43, 9, start, 4, 4, 37, tool::ret0, keys, nullptr);
    closewindow();
    if (pick < 0 || pick > 3) return false;
    form.model = models[pick];
    return true;
}

}  // namespace

int fit_from_points() {
    if (!choose_model()) return 0;
    form.row = form.col = 0;
    open_form();
    for (;;) {
        if (edit_form() == KEY_ESC) {
            closewindow();
            return 0;
        }
        std::vector<fit_point> pts;
        std::vector<double> typed_t;
        double r_tpw = 0.0;
        if (const std::string fault = read_form(pts, typed_t, r_tpw); !fault.empty()) {
            error_msg(fault.c_str());
            continue;
        }
        fit_result f{};
        if (const std::string why = fit_points(form.model, pts, r_tpw, f); !why.empty()) {
            show_reason("The points cannot be fitted: " + why + ".");
            continue;
        }
        if (show_fit(f, typed_t) != KEY_ENTER) continue;
        if (const std::string why = use_fit(f); !why.empty()) {
            show_reason("The fitted curve cannot be the custom table: " + why + ".");
            continue;
        }
        closewindow();
        return 1;
    }
}

void reset_fit_form() { form = {}; }

}  // namespace rtd
