// The windows of a fit from calibration points: the reason a fit or its
// binding is refused, and the fitted coefficients with every point's
// residual.
#pragma once
#include <string>
#include <vector>

#include "rtd/fit.h"

namespace rtd {

// The model as the windows name it ("Callendar-Van Dusen", "ITS-90
// subrange 8").
std::string model_title(fit_model m);

// A reason (UTF-8, as the fit gives it) in an error window, broken into
// lines; Return closes it.
void show_reason(const std::string& utf8);

// The result of a fit, the points' temperatures as typed in the unit in
// force; the window closes on Return or Esc, which is returned.
int show_fit(const fit_result& f, const std::vector<double>& typed_t);

}  // namespace rtd
