// A number with a fixed count of decimals, byte for byte what printf's "%.*f"
// and "%*.*f" give, without printf: up to four decimals by exact integer
// arithmetic, else by std::to_chars (which rounds the exact binary value as
// glibc does); a fraction of a formatted print's cost.
#pragma once
#include <cstddef>
#include <string>

namespace tool {

// Writes v with digits decimals (0 to 300), right-aligned in width
// characters (none: 0), into s of size cap, and a terminating NUL; the
// length, or 0 when it does not fit (s then holds "").
size_t format_fixed(char* s, size_t cap, double v, int digits, int width = 0);

// The same as a string ("" when it does not fit).
std::string fixed_text(double v, int digits);
// And without the sign of a value that rounds to zero: "0.00", not "-0.00".
std::string fixed_text_unsigned_zero(double v, int digits);

}  // namespace tool
