// The heater sizing and the heat-up curve of a worksheet without the
// screen: the heater settings kept with the worksheet, overridden from the
// command line, the heater's figures as text or JSON, and the curve as CSV,
// JSON or an SVG plot.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tool/output.h"
#include "watt/heatup.h"

namespace watt {

// Settings given on the command line; each one given replaces the
// worksheet's own for this run (nothing is written back).
struct heater_overrides {
    std::optional<double> margin, volts;
    std::optional<int16_t> phase, elements;
    // The heated surface of one element as typed, in the square of the
    // dimension unit the worksheet shows.
    std::optional<std::string> element_area;
};

// The live heater settings with the overrides taken in; false, with why,
// when an area given converts to nothing usable.
bool apply_heater_overrides(const heater_overrides& o, std::string& why);

// The heater figures of the worksheet's total minimum requirement.
void write_heater_text(tool::Output& out);
void write_heater_json(tool::Output& out);

enum class curve_format { csv, json, svg };

struct heatup_request {
    std::optional<double> watts;       // none: the heater's rating
    std::optional<loss_model> model;   // none: both
    std::optional<int16_t> tempunit;   // 0 °F, 1 °C; none: the worksheet's
    curve_format format = curve_format::csv;
};

// The problem to integrate: the worksheet's with the power asked for, or
// the heater's rating; none, with why, when there is no curve to draw.
std::optional<heatup_problem> heatup_problem_for(const heatup_request& q, std::string& why);

// Writes the curve. Returns a sentence saying which model written never
// reaches the final temperature and where it settles; "" when each does.
std::string write_heatup(tool::Output& out, const heatup_problem& p, const heatup_request& q);

}  // namespace watt
