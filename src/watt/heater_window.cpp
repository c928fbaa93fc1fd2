#include "watt/heater_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/fltpt.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/records.h"
#include "tool/scan.h"
#include "tool/select.h"
#include "tool/word_wrap.h"
#include "watt/cell_field.h"
#include "watt/column.h"
#include "watt/dim_fields.h"
#include "watt/heater.h"
#include "watt/heatup.h"
#include "watt/heatup_view.h"
#include "watt/screen.h"
#include "watt/typed.h"
#include "watt/units.h"

namespace watt {

double installed_watts = 0;

void reset_heater_window() { installed_watts = 0; }

namespace {

// The window and its columns: labels, then the values of the first model
// (and of the settings), then those of the second.
constexpr int X1 = 9, Y1 = 2, X2 = 68, Y2 = 23;
constexpr int BAR_X = 10, BAR_LEN = 43, LABEL_X = 11, VALUE_X = 41, SECOND_X = 53, NOTE_X = 11;
constexpr int NOTE_LEN = X2 - NOTE_X;

enum entry : int { E_MARGIN, E_VOLTS, E_PHASE, E_ELEMENTS, E_SURFACE, E_TUBULAR, E_POWER, E_CURVE, N_ENTRIES };
constexpr int FIRST_LINE = Y1 + 1;
constexpr int SEPARATOR_LINE = FIRST_LINE + N_ENTRIES;
constexpr int RATING_LINE = SEPARATOR_LINE + 1, CURRENT_LINE = RATING_LINE + 1, OHMS_LINE = CURRENT_LINE + 1,
              DENSITY_LINE = OHMS_LINE + 1, SIZE_LINE = DENSITY_LINE + 1, HEATUP_LINE = SIZE_LINE + 1,
              TIME_LINE = HEATUP_LINE + 1, AT_WARMUP_LINE = TIME_LINE + 1, STEADY_LINE = AT_WARMUP_LINE + 1,
              NOTE_LINE = STEADY_LINE + 1;
constexpr int NOTE_LINES = Y2 - NOTE_LINE;  // down to the frame

constexpr int CURVE_SAMPLES = 401;

const char* const PHASE_NAMES[] = {"Single", "3-phase wye", "3-phase delta"};

// What the window shows, worked out again after every change.
struct shown_figures {
    heater_figures f{};
    double power = 0;
    std::optional<heatup_problem> problem;
    std::optional<heatup_curve> curve;
    std::string why;  // why there is no curve
};
shown_figures now;  // what the window shows at present

void work_out() {
    now = {};
    const size_list& sizes = common_sizes();
    now.f = heater_figures_for(totalheat, heater, sizes.watts);
    now.power = installed_watts > 0 ? installed_watts : now.f.rating;
    std::string why;
    now.problem = heatup_problem_of(column, ncol, now.power, &why);
    if (now.problem) {
        heatup_options o;
        o.samples = CURVE_SAMPLES;
        now.curve = heatup(*now.problem, o);
    } else {
        now.why = why;
    }
}

std::string trim(const std::string& s) { return std::string(tool::trim_blanks(s)); }

// Ten characters of a number, as the worksheet shows its heats.
std::string number(double v) {
    char buf[16];
    tool::fltpt(v, buf, 10, 1e-10f, 1e10f);
    return buf;
}

std::string stored_as_shown(char code, double v) {
    char buf[16];
    convert_back(code, static_cast<float>(v), buf);
    return buf;
}

// Writes text right-justified in the ten columns at x of line y (the
// columns cleared first).
void put_value(int x, int y, const std::string& text) {
    conio::textattr(tool::BOX);
    tool::putxy("          ", x, y);
    std::string s = text.substr(0, 12);
    int at = x + 10 - static_cast<int>(s.size());
    conio::gotoxy(at, y);
    conio::cputs(s.c_str());
}

void put_text(int x, int y, int len, const std::string& text) {
    conio::textattr(tool::BOX);
    conio::gotoxy(x, y);
    conio::cprintf("%-*.*s", len, len, text.c_str());
}

std::string setting_text(int i) {
    switch (i) {
    case E_MARGIN: return number(heater.margin);
    case E_VOLTS: return number(heater.volts);
    case E_PHASE: return PHASE_NAMES[std::clamp<int>(heater.phase, 0, 2)];
    case E_ELEMENTS: return std::to_string(heater.elements);
    case E_SURFACE: {
        std::optional<double> a = element_surface(heater);
        return a ? stored_as_shown('a', *a) : "";
    }
    case E_POWER: return installed_watts > 0 ? number(installed_watts) : number(now.f.rating);
    default: return "";
    }
}

void put_setting(int i) {
    const int y = FIRST_LINE + i;
    if (i == E_PHASE) {
        put_text(VALUE_X, y, X2 - VALUE_X, setting_text(i));
        return;
    }
    if (i == E_TUBULAR) {
        // What the surface is worked out from, where it is.
        std::string s;
        if (heater.surface == SURFACE_TUBULAR)
            s = trim(stored_as_shown('d', heater.length)) + " x " +
                trim(stored_as_shown('d', heater.diameter));
        put_text(VALUE_X, y, X2 - VALUE_X, s);
        return;
    }
    if (i == E_CURVE) return;
    put_value(VALUE_X, y, setting_text(i));
    if (i == E_POWER) put_text(SECOND_X, y, X2 - SECOND_X, installed_watts > 0 ? "" : "(rating)");
}

// A temperature or a time of the heat-up, or what stands for none.
std::string time_text(const heatup_outcome& o) {
    return o.time_to_final ? stored_as_shown('i', *o.time_to_final) : "never";
}
std::string steady_text(const heatup_outcome& o) { return o.steady ? stored_as_shown('t', *o.steady) : "none"; }

void put_figures() {
    const heater_figures& f = now.f;
    put_value(VALUE_X, RATING_LINE, number(f.rating));
    put_value(VALUE_X, CURRENT_LINE, number(f.line_current));
    put_text(SECOND_X, CURRENT_LINE, X2 - SECOND_X, f.unbalanced ? "unbalanced" : "");
    put_value(VALUE_X, OHMS_LINE, number(f.element_ohms));
    put_text(LABEL_X, DENSITY_LINE, VALUE_X - LABEL_X, "Watt density, " + std::string(dimunit == 2 ? "W/cm²"_cp : "W/in²"_cp) + ":");
    std::optional<shown_density> d = density_in_units(f, dimunit);
    put_value(VALUE_X, DENSITY_LINE, d ? number(d->value) : "");
    put_text(SECOND_X, DENSITY_LINE, X2 - SECOND_X, d ? "" : "no surface");
    const size_list& sizes = common_sizes();
    put_value(VALUE_X, SIZE_LINE, f.next_size ? number(*f.next_size) : "");
    put_text(SECOND_X, SIZE_LINE, X2 - SECOND_X, !sizes.problem.empty() ? "no list" : f.next_size ? "" : "above list");

    put_text(LABEL_X, HEATUP_LINE, VALUE_X - LABEL_X, "Heat-up with " + trim(number(now.power)) + " W:");
    put_value(VALUE_X, HEATUP_LINE, "Linear");
    put_value(SECOND_X, HEATUP_LINE, "Columns");
    std::string note;
    if (now.curve) {
        const heatup_outcome& a = now.curve->linear;
        const heatup_outcome& b = now.curve->columns;
        put_value(VALUE_X, TIME_LINE, time_text(a));
        put_value(SECOND_X, TIME_LINE, time_text(b));
        put_value(VALUE_X, AT_WARMUP_LINE, stored_as_shown('t', a.at_warmup_time));
        put_value(SECOND_X, AT_WARMUP_LINE, stored_as_shown('t', b.at_warmup_time));
        put_value(VALUE_X, STEADY_LINE, steady_text(a));
        put_value(SECOND_X, STEADY_LINE, steady_text(b));
        if (!a.reaches_final() && !b.reaches_final())
            note = "With either model it never reaches the final temperature.";
        else if (!a.reaches_final())
            note = "With linear losses it never reaches the final temperature.";
        else if (!b.reaches_final())
            note = "With column losses it never reaches the final temperature.";
    } else {
        for (int y : {TIME_LINE, AT_WARMUP_LINE, STEADY_LINE}) {
            put_value(VALUE_X, y, "");
            put_value(SECOND_X, y, "");
        }
        note = now.why;
    }
    // Two lines: a reason for no curve can be longer than the window.
    const std::vector<std::string> lines = tool::word_wrap(note, NOTE_LEN);
    for (int i = 0; i < NOTE_LINES; ++i)
        put_text(NOTE_X, NOTE_LINE + i, NOTE_LEN, i < static_cast<int>(lines.size()) ? lines[i] : "");
}

void put_all() {
    work_out();
    for (int i = 0; i < N_ENTRIES; ++i) put_setting(i);
    put_figures();
}

// Takes the typed text into the settings; "" when taken, else why not.
std::string take(int i, const char* text) {
    const bool blank = tool::is_blank(text);
    float v = 0;
    char code = i == E_SURFACE ? 'a' : 'x';
    if (std::string r = typed_refusal(code, text, v); !r.empty()) return r;
    switch (i) {
    case E_MARGIN:
        if (blank || v < 0 || v > MARGIN_MAX) return " The margin must be 0 to 100 %";
        heater.margin = v;
        return "";
    case E_VOLTS:
        if (blank || v < VOLTS_MIN || v > VOLTS_MAX) return " The supply voltage must be 1 to 50000 volts";
        heater.volts = v;
        return "";
    case E_ELEMENTS:
        if (blank || v < 1 || v > ELEMENTS_MAX || v != std::floor(v))
            return " The number of elements must be a whole number, 1 to 999";
        heater.elements = static_cast<int16_t>(v);
        return "";
    case E_SURFACE:
        if (blank || v == 0) {
            heater.surface = SURFACE_NONE;
            return "";
        }
        if (v > 1e6) return " Surface too large, not accepted";
        heater.surface = SURFACE_TYPED;
        heater.area = v;
        return "";
    case E_POWER:
        if (blank || v == 0) {
            installed_watts = 0;
            return "";
        }
        if (v < 0 || v > 1e9) return " The installed power must be above 0 and at most 1e9 watts";
        installed_watts = v;
        return "";
    default: return "";
    }
}

bool is_value(int i) { return i == E_MARGIN || i == E_VOLTS || i == E_ELEMENTS || i == E_SURFACE || i == E_POWER; }

int heater_show(int) { return 0; }

// On a value entry its field is edited at once, in place of the bar; what
// was typed is taken (or refused) before the bar moves on.
int heater_extra(int i) {
    if (!is_value(i)) return 0;
    const int y = FIRST_LINE + i;
    value_field f;
    std::string offered = trim(setting_text(i));
    std::snprintf(f.text, sizeof f.text, "%s", offered.c_str());
    tool::putattr(tool::BOX, BAR_X - 1, y - 1, BAR_X + BAR_LEN - 2, y - 1);
    put_value(VALUE_X, y, "");
    int key = tool::getstring(VALUE_X, y, value_field::LEN, f.text);
    if (f.untouched()) {
        // Passed over: the value back in its place, the figures as they are.
        put_setting(i);
        return key;
    }
    const std::string refused = take(i, f.text);
    if (!refused.empty()) error_msg(refused.c_str());
    put_all();
    return key;
}

void choose_phase() {
    tool::openwindow(41, 5, 64, 9, " Phase ", "");
    tool::putwindow("{S}ingle phase\nThree-phase {w}ye\nThree-phase {d}elta\n");
    static const int keys[] = {'s', 'w', 'd', 0};
    int r = tool::select(42, 6, std::clamp<int>(heater.phase, 0, 2), 3, 3, 22, tool::ret0, keys, nullptr);
    tool::closewindow();
    if (r >= PHASE_SINGLE && r <= PHASE_DELTA) heater.phase = static_cast<int16_t>(r);
}

void tubular_surface() {
    tool::openwindow(30, 9, 63, 13, " Tubular element ", "");
    tool::putwindow("Enter dimensions in @.\nHeated length:\nDiameter:\n", dimname[dimunit]);
    dim_field d[] = {offered_dim('d', static_cast<float>(heater.length)),
                     offered_dim('d', static_cast<float>(heater.diameter))};
    int key = edit_dims(48, 11, d);
    tool::closewindow();
    if (key == tool::KEY_ESC) return;
    float v[2];
    if (!read_dims(d, v)) return;
    if (!(v[0] > 0) || !(v[1] > 0)) {
        error_msg(" Length and diameter must both be above zero");
        return;
    }
    if (v[0] > 1e6 || v[1] > 1e6) {
        error_msg(" Dimension too large, not accepted");
        return;
    }
    heater.surface = SURFACE_TUBULAR;
    heater.length = v[0];
    heater.diameter = v[1];
}

// The line between the settings and the figures, across the window.
std::string rule() {
    std::string r;
    for (int i = X1 + 1; i < X2; ++i) r += "─"_cp;
    return r;
}

const char* const HINT = "Type a value, or move the bar and press RETURN.  ESC closes the window.";

}  // namespace

void heater_window() {
    const heater_settings before = heater;
    put_msg(HINT);
    tool::openwindow(X1, Y1, X2, Y2, " Heater ", "");
    // The labels, a line each from the label column; blank lines are filled
    // by put_figures.
    std::string text = " Margin, %:\n Supply voltage, volts:\n Phase:\n Number of elements:\n";
    text += std::string(" Element surface, sq ") + dimname[dimunit] + ":\n";
    text += " Surface from length x diameter\n Installed power, watts:\n Show the heat-up curve\n";
    text += rule() + "\n";
    text += " Heater rating, watts:\n Current per line, amps:\n";
    text += std::string(" Resistance per element, ") + "Ω"_cp + ":\n\n Next common size, watts:\n\n";
    text += std::string(" Time to final temp, ") + timename[timeunit] + ":\n";
    text += std::string(" Temp at warmup time, ") + tempname[tempunit] + ":\n";
    text += std::string(" Steady temperature, ") + tempname[tempunit] + ":\n";
    tool::putwindow_args(text.c_str(), {});
    put_all();

    static const int keys[] = {1, 1, 1, 1, 1, 1, 1, 1, tool::KEY_ESC, 0};
    int start = 0;
    for (;;) {
        int r = tool::select(BAR_X, FIRST_LINE, start, N_ENTRIES, N_ENTRIES, BAR_LEN, heater_show, keys, heater_extra);
        if (r < 0 || r >= N_ENTRIES) break;
        // Enter confirms an entry and goes on to the next.
        start = std::min(r + 1, N_ENTRIES - 1);
        if (r == E_PHASE) {
            choose_phase();
        } else if (r == E_TUBULAR) {
            tubular_surface();
        } else if (r == E_CURVE) {
            if (now.curve) show_heatup(*now.problem, *now.curve);
            else error_msg((" No curve: " + now.why).substr(0, 75).c_str());
        }
        put_all();
    }
    tool::closewindow();
    clear_msg();
    if (!(heater == before)) anychange = 1;  // the settings are saved with the worksheet
}

}  // namespace watt
