// Reading a number from typed text, and bounding it.
#pragma once
#include <cmath>

namespace tool {

// The number text starts with (after blanks), in plain decimal form only: no
// hexadecimal, infinity or NaN words. 0 when text does not start with one;
// found, when given, tells which. A number beyond the range of a double
// reads as infinity, so callers that bound a value test it with isfinite.
double scan_number(const char* text, bool* found = nullptr);

// lo <= v <= hi for a finite v; written so that a NaN is outside too.
inline bool within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace tool
