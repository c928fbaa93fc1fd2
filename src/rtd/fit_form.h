// Fitting a platinum curve to a sensor from its calibration points: the
// form the points are typed into (temperatures in the unit in force,
// resistances in ohms), the window with the fitted coefficients and each
// point's residual, and binding the curve as the custom table.
#pragma once

namespace rtd {

constexpr int FIT_ROWS = 12;  // points the form holds

// The form; 1 when a fitted curve was bound as the custom table, 0 when the
// user left it with Esc. Closes every window it opened. The points typed
// stay in the form for its next opening.
int fit_from_points();

// An empty form again.
void reset_fit_form();

}  // namespace rtd
