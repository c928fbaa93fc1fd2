// Quick calc: one value of the current table converted either way.
#pragma once

namespace rtd {

// The quick-calc window, until Esc.
void calculate();

// " Value is out of table range" in the error box.
void calc_error();

// One conversion of the current table as quick calc makes it, temperatures
// in the unit shown: false when the value is outside the table's own range
// (for a resistance, when its temperature is) or the equations refuse it.
bool quick_temperature(double ohms, double* temp);
bool quick_resistance(double temp, double* ohms);

// The field width and thresholds quick calc shows a result with.
constexpr int QUICK_WIDTH = 8;
constexpr float QUICK_ZERO = 0.001f, QUICK_OVERFLOW = 10000.0f;

}  // namespace rtd
