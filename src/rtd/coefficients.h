// The form of the sensor equations and of the coefficient records they take.
#pragma once
#include <cstdint>

namespace rtd {

// value (°C or Ω), TCR, coefficient record (or null), R0 → Ω or °C.
using fnptr = double (*)(double value, double tcr, const void* coeffs, double r0);

struct coeff {  // Callendar-Van Dusen A, B, C; or one half of a nickel-iron cubic
    double a, b, c;
};
struct cucoeff {  // ratio at the piece's origin, linear and quadratic terms
    double r1, a, b;
};
struct nifecoeff {  // below 0 °C, and from 0 °C up
    coeff neg, pos;
};
struct nicoeff {  // one segment of a cubic table; from/to only document it
    double from, to, a, b, c, d;
};
struct itscoeff {
    double a[13];  // reference function below 0.01 °C
    double b[16];  // its inverse
    double c[10];  // reference function from 0.01 °C up
    double d[10];  // its inverse
};
struct custitscoeff {  // deviation functions 4 and 8, or 4 and 7
    double a4, b4, a8, b8;
    // Subrange 7's cubic term (a8 and b8 then hold a7 and b7), and which of
    // the two the set above 0.01 °C is.
    double c = 0.0;
    int16_t subrange = 8;
};

}  // namespace rtd
