#include "tool/fixed.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tool/short_copy.h"

namespace tool {

namespace {

// "00" to "99", two digits written at a time.
constexpr auto PAIRS = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// The decimal digits of n, at least min of them (zeros in front), written
// backwards to end; where they start.
[[gnu::always_inline]] inline char* put_digits(char* end, uint64_t n, int min) {
    char* p = end;
    for (; n >= 100; n /= 100) {
        p -= 2;
        std::memcpy(p, &PAIRS[2 * (n % 100)], 2);
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, &PAIRS[2 * n], 2);
    } else {
        *--p = static_cast<char>('0' + n);
    }
    while (end - p < min) *--p = '0';
    return p;
}

// n split at the point: n / 10^digits and the remainder, by constant divisors.
uint64_t split(uint64_t n, int digits, uint64_t& fraction) {
    switch (digits) {
    case 1: fraction = n % 10; return n / 10;
    case 2: fraction = n % 100; return n / 100;
    case 3: fraction = n % 1000; return n / 1000;
    case 4: fraction = n % 10000; return n / 10000;
    default: fraction = 0; return n;
    }
}

// v times 10^digits is exact in a long double of 64 bits or more where 5^digits
// takes at most 11 bits (the other factor, 2^digits, only moves the point), so
// rounding it to an integer, ties to even as printf does, gives printf's
// digits; the result must fit in 63 bits. The text written backwards to end
// and where it starts, nullptr where that does not hold.
const char* by_integer(char* end, double v, int digits) {
    static constexpr long double SCALE[] = {1, 10, 100, 1000, 10000};
    if (std::numeric_limits<long double>::digits < 64 || digits < 0 || digits > 4 || !std::isfinite(v)) return nullptr;
    const long double x = std::rint(static_cast<long double>(v) * SCALE[digits]);
    if (std::fabs(x) >= 9.0e18L) return nullptr;
    uint64_t fraction = 0;
    const uint64_t whole = split(static_cast<uint64_t>(std::fabs(x)), digits, fraction);
    char* p = end;
    if (digits) {
        p = put_digits(p, fraction, digits);
        *--p = '.';
    }
    p = put_digits(p, whole, 1);
    if (std::signbit(v)) *--p = '-';
    return p;
}

}  // namespace

size_t format_fixed(char* s, size_t cap, double v, int digits, int width) {
    if (cap == 0) return 0;
    const size_t want = width > 0 ? static_cast<size_t>(width) : 0;
    char tmp[32];
    char* const end = tmp + sizeof tmp;
    if (const char* p = by_integer(end, v, digits)) {
        const auto len = static_cast<size_t>(end - p);
        const size_t pad = want > len ? want - len : 0;
        if (pad + len >= cap) {
            *s = '\0';
            return 0;
        }
        for (size_t i = 0; i < pad; ++i) s[i] = ' ';
        short_copy(s + pad, p, len);
        s[pad + len] = '\0';
        return pad + len;
    }
    const std::to_chars_result r = std::to_chars(s, s + cap - 1, v, std::chars_format::fixed, digits);
    if (r.ec != std::errc{}) {
        *s = '\0';
        return 0;
    }
    size_t n = static_cast<size_t>(r.ptr - s);
    if (n < want) {
        if (want >= cap) {
            *s = '\0';
            return 0;
        }
        const size_t pad = want - n;
        std::memmove(s + pad, s, n);
        std::memset(s, ' ', pad);
        n = want;
    }
    s[n] = '\0';
    return n;
}

std::string fixed_text(double v, int digits) {
    char s[640];  // 300 decimals of the largest double
    return format_fixed(s, sizeof s, v, digits) ? s : "";
}

std::string fixed_text_unsigned_zero(double v, int digits) {
    std::string t = fixed_text(v, digits);
    if (!t.empty() && t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
    return t;
}

}  // namespace tool
