// Degrees Fahrenheit and Celsius. Both programs keep °F and show either unit;
// every conversion goes through these two, in double, so that a value and its
// round trip agree wherever they are computed.
#pragma once

namespace tool {

constexpr double fahrenheit_to_celsius(double f) { return (f - 32) * 5 / 9; }
constexpr double celsius_to_fahrenheit(double c) { return c * 9 / 5 + 32; }

}  // namespace tool
