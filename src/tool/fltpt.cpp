#include "tool/fltpt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tool {

FltRule fltpt_rule = FltRule::one_decimal;

void fltpt(double x, char* s, int len, float eqzero, float overflow) {
    fltpt(x, s, len, eqzero, overflow, fltpt_rule);
}

void fltpt(double x, char* s, int len, float eqzero, float overflow, FltRule rule) {
    if (len < 8) {
        s[0] = '\0';
        return;
    }
    float mag = static_cast<float>(std::fabs(x));
    if (mag < eqzero) {
        std::strcpy(s, "0");
        return;
    }
    if (mag > overflow || std::isnan(x)) {
        std::strcpy(s, "OVERFLOW");
        return;
    }

    char scratch[64];
    std::snprintf(scratch, sizeof scratch, "%.1e", x);
    const char* e = std::strchr(scratch, 'e');
    int exp = e ? std::atoi(e + 1) : 0;
    int minus = scratch[0] == '-' ? 1 : 0;

    if (exp > -5 && len - minus > exp) {
        if (rule == FltRule::one_decimal) {
            std::snprintf(s, static_cast<size_t>(len) + 3, "%.*g", exp >= 0 ? exp + 2 : 3, x);
            return;
        }
        // As many digits as the width holds, fewer where the exponent,
        // rounded to two digits, misjudged the length (0.9967 has exp 0 but
        // needs "0.").
        // A value with too many digits for the width goes to the exponent
        // form below rather than %g's own, which would not fit.
        for (int p = exp < 0 ? len - minus + exp - 2 : len - minus - 1; p >= 1; --p) {
            char plain[64];
            int n = std::snprintf(plain, sizeof plain, "%.*g", p, x);
            if (std::strchr(plain, 'e')) break;
            if (n <= len) {
                std::memcpy(s, plain, static_cast<size_t>(n) + 1);
                return;
            }
        }
    }

    char exptext[16];
    int explen = std::snprintf(exptext, sizeof exptext, "%d", exp);
    int p = len - explen - 3 - minus;
    if (p < 0) p = 0;
    std::snprintf(scratch, sizeof scratch, "%.*E", p, x);
    const char* big_e = std::strchr(scratch, 'E');
    char shown[16];
    int shownlen = std::snprintf(shown, sizeof shown, "%d", big_e ? std::atoi(big_e + 1) : 0);
    int j = len - shownlen - 1;
    int n = 0;
    while (scratch[n] && scratch[n] != 'E' && n < j) {
        s[n] = scratch[n];
        ++n;
    }
    s[n++] = 'E';
    std::memcpy(s + n, shown, static_cast<size_t>(shownlen) + 1);
}

}  // namespace tool
