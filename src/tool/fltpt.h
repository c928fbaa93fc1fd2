// Fits a double into a fixed-width column: plain decimals while moderate,
// a compact exponent form otherwise, "0" below eqzero, "OVERFLOW" above
// overflow. The rules differ in the precision of the plain form.
#pragma once

namespace tool {

enum class FltRule {
    one_decimal,  // one decimal place, or three significant digits below 1
    fill_width,   // as many digits as the width allows; never wider than len
};

// The rule in use; the program sets it at start.
extern FltRule fltpt_rule;

// s must hold len + 3 bytes (the one-decimal rule's plain form may be two
// characters longer than len).
void fltpt(double x, char* s, int len, float eqzero, float overflow);
void fltpt(double x, char* s, int len, float eqzero, float overflow, FltRule rule);

}  // namespace tool
