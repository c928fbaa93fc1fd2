#include "tool/fixed.h"

#include <charconv>
#include <cstring>

namespace tool {

size_t format_fixed(char* s, size_t cap, double v, int digits, int width) {
    if (cap == 0) return 0;
    const std::to_chars_result r = std::to_chars(s, s + cap - 1, v, std::chars_format::fixed, digits);
    if (r.ec != std::errc{}) {
        *s = '\0';
        return 0;
    }
    size_t n = static_cast<size_t>(r.ptr - s);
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
