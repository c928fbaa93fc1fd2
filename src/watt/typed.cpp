#include "watt/typed.h"

#include <cmath>

#include "tool/scan.h"
#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

std::string typed_refusal(char code, const char* text, float& out) {
    // Blank text is no value, which each field handles; anything else is a
    // number whole or refused, so that "3,5" is not taken as 3.
    if (!tool::is_blank(text) && !tool::read_number(text)) return tool::not_a_number(text);
    float v = convert(code, text);
    if (!std::isfinite(v)) return " Number too large, not accepted";
    out = v;
    return "";
}

bool typed_number(char code, const char* text, float& out) {
    const std::string refused = typed_refusal(code, text, out);
    if (refused.empty()) return true;
    error_msg(refused.c_str());
    return false;
}

}  // namespace watt
