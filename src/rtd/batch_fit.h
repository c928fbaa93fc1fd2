// Calibration points read from a script's text and the fit written back:
// the parts of a batch --fit run that are neither options nor tables.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "rtd/fit.h"
#include "tool/output.h"
#include "tool/records.h"

namespace rtd {

// Most points a run takes; more is surely not a calibration.
constexpr size_t MAX_FIT_POINTS = 10000;

// One temperature and resistance a line, separated by a semicolon, a tab,
// a comma or blanks; "#" starts a comment, blank lines are skipped, and so
// is a first line that holds no numbers (a header). Temperatures are in
// unit ('C' or 'F') and come back in °C. "" with the points, or what is
// wrong and on which line.
std::string parse_fit_points(const std::string& text, char unit, std::vector<fit_point>& pts);

// The coefficients and each point's residual: as text for a reader, as one
// JSON object, or as CSV/TSV records of the points, each with the
// coefficients beside it.
void write_fit(tool::Output& out, const fit_result& f, std::optional<tool::RecordFormat> format);

}  // namespace rtd
