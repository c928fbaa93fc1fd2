// Quick calc: one value of the current table converted either way.
#pragma once

namespace rtd {

// The quick-calc window, until Esc; its conversions are quick_temperature
// and quick_resistance.
void calculate();

// " Value is out of table range" in the error box.
void calc_error();

}  // namespace rtd
