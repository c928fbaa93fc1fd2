// A copy of a few bytes, as the formatters write them many times a record:
// up to 32 bytes by two fixed-size moves that overlap, where a call to
// memcpy would cost more than the bytes.
#pragma once
#include <cstddef>
#include <cstring>

namespace tool {

// Copies n bytes from s to p (not overlapping); the end of the copy.
inline char* short_copy(char* p, const char* s, size_t n) {
    if (n > 16 && n <= 32) {
        std::memcpy(p, s, 16);
        std::memcpy(p + n - 16, s + n - 16, 16);
    } else if (n >= 8 && n <= 16) {
        std::memcpy(p, s, 8);
        std::memcpy(p + n - 8, s + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(p, s, 4);
        std::memcpy(p + n - 4, s + n - 4, 4);
    } else if (n > 0 && n < 4) {
        p[0] = s[0];
        p[n / 2] = s[n / 2];
        p[n - 1] = s[n - 1];
    } else if (n > 32) {
        std::memcpy(p, s, n);
    }
    return p + n;
}

}  // namespace tool
