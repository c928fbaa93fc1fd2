// Reading a number from typed text, and bounding it.
#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tool {

// The whole text, blanks around it allowed, as one plain decimal number: a
// sign, digits with one decimal point or one decimal comma ("123,4" is
// 123.4), an exponent. Nothing for anything else: blank text, a letter or a
// unit after the number ("3kg"), a second separator, hexadecimal, the
// infinity and NaN words. A number beyond the range of a double reads as
// infinity, so callers that bound a value test it with isfinite.
std::optional<double> read_number(std::string_view text);

// Whether text holds nothing but blanks.
bool is_blank(std::string_view text);

// The message refusing a typed text that read_number does not take
// (" Not a number: 3kg", the text shown as show_typed shows it; " No number
// typed" for a blank one).
std::string not_a_number(std::string_view text);

// lo <= v <= hi for a finite v; written so that a NaN is outside too.
inline bool within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace tool
