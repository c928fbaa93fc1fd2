#include "watt/heater.h"

#include <cmath>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/data_files.h"
#include "tool/datafile.h"

namespace watt {

heater_settings heater = START_HEATER;

namespace {

constexpr double SQRT3 = 1.7320508075688772;
constexpr double PI = 3.14159265358979323846;
constexpr double IN2_PER_FT2 = 144;
constexpr double CM2_PER_FT2 = 929.0304;

std::optional<size_list> cached_sizes;

bool finite_in(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// A size list line holds one number and blanks around it.
std::optional<double> rating_of(const std::string& line) {
    const char* start = line.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    for (const char* p = end; *p; ++p)
        if (*p != ' ') return std::nullopt;
    return v;
}

bool passed_over(const std::string& line) {
    size_t p = line.find_first_not_of(' ');
    return p == std::string::npos || line[p] == ';';
}

}  // namespace

void reset_heater() {
    heater = START_HEATER;
    cached_sizes.reset();
}

bool heater_settings_sound(const heater_settings& s) {
    return finite_in(s.margin, 0, MARGIN_MAX) && finite_in(s.volts, VOLTS_MIN, VOLTS_MAX) && s.phase >= PHASE_SINGLE &&
           s.phase <= PHASE_DELTA && s.elements >= 1 && s.elements <= ELEMENTS_MAX && s.surface >= SURFACE_NONE &&
           s.surface <= SURFACE_TUBULAR && finite_in(s.area, 0, 1e6) && finite_in(s.length, 0, 1e6) &&
           finite_in(s.diameter, 0, 1e6);
}

std::optional<double> element_surface(const heater_settings& s) {
    double a = 0;
    if (s.surface == SURFACE_TYPED) a = s.area;
    if (s.surface == SURFACE_TUBULAR) a = PI * s.diameter * s.length;  // the sheath, ends left out
    if (!(a > 0) || !std::isfinite(a)) return std::nullopt;
    return a;
}

heater_figures heater_figures_for(double total, const heater_settings& s, const std::vector<double>& sizes) {
    heater_figures f{};
    const double n = s.elements > 0 ? s.elements : 1;
    f.rating = total * (1 + s.margin / 100);
    f.element_watts = f.rating / n;
    switch (s.phase) {
    case PHASE_WYE:
        f.line_current = f.rating / (SQRT3 * s.volts);
        f.element_volts = s.volts / SQRT3;
        break;
    case PHASE_DELTA:
        f.line_current = f.rating / (SQRT3 * s.volts);
        f.element_volts = s.volts;
        break;
    default:
        f.line_current = f.rating / s.volts;
        f.element_volts = s.volts;
        break;
    }
    f.unbalanced = s.phase != PHASE_SINGLE && s.elements % 3 != 0;
    // R = V²/P: the resistance at working temperature.
    // A power too small for the quotient to be a number has no resistance
    // either, as no power has.
    f.element_ohms = f.element_watts > 0 ? f.element_volts * f.element_volts / f.element_watts : 0;
    if (!std::isfinite(f.element_ohms)) f.element_ohms = 0;
    if (std::optional<double> a = element_surface(s)) {
        f.density_w_in2 = f.element_watts / (*a * IN2_PER_FT2);
        f.density_w_cm2 = f.element_watts / (*a * CM2_PER_FT2);
    }
    f.next_size = next_size(f.rating, sizes);
    return f;
}

std::optional<shown_density> density_in_units(const heater_figures& f, int16_t dimunit) {
    if (!f.density_w_in2) return std::nullopt;
    if (dimunit == 2) return shown_density{*f.density_w_cm2, "W/cm²"_cp};
    return shown_density{*f.density_w_in2, "W/in²"_cp};
}

std::optional<double> next_size(double rating, const std::vector<double>& sizes) {
    if (!(rating > 0)) return std::nullopt;
    for (double w : sizes)
        // A rating a rounding error above a size (833.33 W × 1.2) is that size.
        if (rating <= w * (1 + 1e-9)) return w;
    return std::nullopt;
}

size_list parse_size_list(const std::vector<std::string>& lines) {
    size_list out;
    const std::string where = std::string(" of data file ") + SIZES_FILE;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (passed_over(lines[i])) continue;
        const std::string line = "Line " + std::to_string(i + 1) + where;
        std::optional<double> w = rating_of(lines[i]);
        if (!w || !finite_in(*w, 1e-3, 1e9)) {
            out.problem = line + " is not a rating in watts.";
        } else if (!out.watts.empty() && *w <= out.watts.back()) {
            out.problem = line + " is not above the rating before it.";
        }
        if (!out.problem.empty()) {
            out.watts.clear();
            return out;
        }
        out.watts.push_back(*w);
    }
    if (out.watts.empty()) out.problem = tool::data_file_problem(0, SIZES_FILE);
    return out;
}

size_list read_size_list(const std::string& path) {
    std::vector<std::string> lines;
    const int got = path.empty() ? tool::DATA_CANNOT_OPEN : tool::read_data_lines(path.c_str(), lines);
    if (got < 0) return size_list{{}, tool::data_file_problem(got, SIZES_FILE)};
    return parse_size_list(lines);
}

const size_list& common_sizes() {
    if (!cached_sizes) cached_sizes = read_size_list(platform::find_data_file(SIZES_FILE));
    return *cached_sizes;
}

}  // namespace watt
