// The heater window (F7): the settings that turn the worksheet's total into
// a heater to buy, the figures they give, and the heat-up with the installed
// power, as numbers and as a curve.
#pragma once

namespace watt {

// The power the heat-up is worked out for, in watts; 0: the rating. Kept
// for the session, not in the worksheet.
extern double installed_watts;
void reset_heater_window();

// Opens the window; returns when the user leaves it with Esc. Changed
// settings mark the worksheet changed.
void heater_window();

}  // namespace watt
