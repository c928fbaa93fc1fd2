#include "tool/fixed.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tool {

namespace {

// v times 10^digits is exact in a long double of 64 bits or more where 5^digits
// takes at most 11 bits (the other factor, 2^digits, only moves the point), so
// rounding it to an integer, ties to even as printf does, gives printf's
// digits; the result must fit in 63 bits. The length, 0 where that does not
// hold.
size_t by_integer(char* s, size_t cap, double v, int digits) {
    static constexpr long double SCALE[] = {1, 10, 100, 1000, 10000};
    if (std::numeric_limits<long double>::digits < 64 || digits < 0 || digits > 4 || !std::isfinite(v)) return 0;
    const long double x = std::rint(static_cast<long double>(v) * SCALE[digits]);
    if (std::fabs(x) >= 9.0e18L) return 0;
    const bool negative = std::signbit(v);
    auto n = static_cast<uint64_t>(std::fabs(x));
    char tmp[32];
    char* const end = tmp + sizeof tmp;
    char* p = end;
    for (int k = 0; k < digits; ++k, n /= 10) *--p = static_cast<char>('0' + n % 10);
    if (digits) *--p = '.';
    do *--p = static_cast<char>('0' + n % 10);
    while (n /= 10);
    if (negative) *--p = '-';
    const auto len = static_cast<size_t>(end - p);
    if (len >= cap) return 0;
    std::memcpy(s, p, len);
    return len;
}

}  // namespace

size_t format_fixed(char* s, size_t cap, double v, int digits, int width) {
    if (cap == 0) return 0;
    size_t n = by_integer(s, cap, v, digits);
    if (n == 0) {
        const std::to_chars_result r = std::to_chars(s, s + cap - 1, v, std::chars_format::fixed, digits);
        if (r.ec != std::errc{}) {
            *s = '\0';
            return 0;
        }
        n = static_cast<size_t>(r.ptr - s);
    }
    if (width > 0 && n < static_cast<size_t>(width)) {
        const size_t pad = static_cast<size_t>(width) - n;
        if (static_cast<size_t>(width) >= cap) {
            *s = '\0';
            return 0;
        }
        std::memmove(s + pad, s, n);
        std::memset(s, ' ', pad);
        n = static_cast<size_t>(width);
    }
    s[n] = '\0';
    return n;
}

}  // namespace tool
