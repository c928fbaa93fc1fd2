#include "tool/scan.h"

#include <cctype>
#include <cstdlib>

#include "tool/shown_text.h"

namespace tool {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool is_blank(std::string_view text) {
    for (char c : text)
        if (!blank(c)) return false;
    return true;
}

std::optional<double> read_number(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    // The number, with a point for its separator, as strtod reads it in
    // the C locale; checked first, since strtod alone would also take
    // hexadecimal and the inf/nan words.
    std::string number;
    size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    for (; i < e && digit(text[i]); ++i) number += text[i], digits = true;
    if (i < e && (text[i] == '.' || text[i] == ',')) {
        number += '.';
        for (++i; i < e && digit(text[i]); ++i) number += text[i], digits = true;
    }
    if (!digits) return std::nullopt;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        number += text[i++];
        if (i < e && (text[i] == '+' || text[i] == '-')) number += text[i++];
        if (i == e || !digit(text[i])) return std::nullopt;
        for (; i < e && digit(text[i]); ++i) number += text[i];
    }
    if (i != e) return std::nullopt;
    return std::strtod(number.c_str(), nullptr);
}

std::string not_a_number(std::string_view text) {
    return is_blank(text) ? " No number typed" : " Not a number: " + show_typed(text);
}

}  // namespace tool
