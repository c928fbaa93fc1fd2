// From the worksheet's total to the heater to buy: the settings kept with
// the worksheet (margin, supply, elements, heated surface) and the figures
// they give, and the list of common ratings the rating is rounded up to.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace watt {

enum : int16_t {
    PHASE_SINGLE = 0,
    PHASE_WYE = 1,    // three-phase, elements from line to neutral
    PHASE_DELTA = 2,  // three-phase, elements from line to line
};

// How the heated surface of one element is given.
enum : int16_t {
    SURFACE_NONE = 0,     // not given: no watt density
    SURFACE_TYPED = 1,    // area
    SURFACE_TUBULAR = 2,  // length × diameter of a tubular or cartridge element
};

// The ranges the entry and the file reader hold the settings to.
constexpr double MARGIN_MAX = 100;    // %
constexpr double VOLTS_MIN = 1;       // V
constexpr double VOLTS_MAX = 50000;   // V
constexpr int ELEMENTS_MAX = 999;

// In the worksheet's internal units: areas in ft², lengths in feet.
struct heater_settings {
    double margin = 20;  // % added to the total
    double volts = 240;  // supply voltage; line to line for three-phase
    int16_t phase = PHASE_SINGLE;
    int16_t elements = 1;
    int16_t surface = SURFACE_NONE;
    double area = 0;      // SURFACE_TYPED: heated surface of one element, ft²
    double length = 0;    // SURFACE_TUBULAR: heated length, ft
    double diameter = 0;  // SURFACE_TUBULAR: sheath diameter, ft
    bool operator==(const heater_settings&) const = default;
};
constexpr heater_settings START_HEATER{};

// The settings of the worksheet in memory; saved and read with it.
extern heater_settings heater;
void reset_heater();

// Whether every field is in its range (what a file may hold).
bool heater_settings_sound(const heater_settings& s);

// Heated surface of one element in ft², when the settings give one that is
// positive.
std::optional<double> element_surface(const heater_settings& s);

struct heater_figures {
    double rating;         // W: total × (1 + margin)
    double line_current;   // A in each supply line
    double element_watts;  // W of one element
    double element_volts;  // V across one element
    double element_ohms;   // Ω of one element, hot; 0 with no rating
    // Three-phase with a number of elements that is not a multiple of
    // three: the phases are loaded unequally and the current is that of
    // an even share.
    bool unbalanced;
    std::optional<double> density_w_in2;  // watt density of the rating, W/in²
    std::optional<double> density_w_cm2;  // the same, W/cm²
    std::optional<double> next_size;      // the rating rounded up; none above the list
};

// The figures of a total minimum requirement (W) with these settings and
// the common ratings sizes (ascending).
heater_figures heater_figures_for(double total, const heater_settings& s, const std::vector<double>& sizes);

// Watt density as the unit system in force shows it: W/cm² with
// centimetres as the dimension unit, W/in² otherwise; the name is CP437.
struct shown_density {
    double value;
    const char* unit;
};
std::optional<shown_density> density_in_units(const heater_figures& f, int16_t dimunit);

// The smallest of sizes (ascending) not below rating, counting a rating
// within a billionth above a size as that size; none above the largest or
// for no rating.
std::optional<double> next_size(double rating, const std::vector<double>& sizes);

// The common heater ratings: one rating in watts a line, ascending; blank
// lines and lines starting with ';' are passed over.
constexpr const char* SIZES_FILE = "WATTSIZE.DAT";
struct size_list {
    std::vector<double> watts;
    std::string problem;  // why the list cannot serve, "" when it can
};
// From the lines of such a file (tool::data_lines), named in a problem as
// SIZES_FILE.
size_list parse_size_list(const std::vector<std::string>& lines);
// From the file at path.
size_list read_size_list(const std::string& path);
// Found where the data files are found; read once and kept until
// reset_heater.
const size_list& common_sizes();

}  // namespace watt
