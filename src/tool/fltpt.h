// Fits a double into a fixed-width column: plain decimals while moderate,
// a compact exponent form otherwise, "0" below eqzero, "OVERFLOW" above
// overflow. The two programs differ in the precision of the plain form.
#pragma once

namespace tool {

enum class FltRule {
    watt,  // one decimal place, or three significant digits below 1
    rtd,   // as many digits as the width allows; never wider than len
};

// The rule each program sets at start.
extern FltRule fltpt_rule;

// s must hold len + 3 bytes (the heater rule's plain form may be two
// characters longer than len).
void fltpt(double x, char* s, int len, float eqzero, float overflow);
void fltpt(double x, char* s, int len, float eqzero, float overflow, FltRule rule);

}  // namespace tool
