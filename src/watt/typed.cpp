#include "watt/typed.h"

#include <cmath>

#include "tool/scan.h"
#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

bool typed_number(char code, const char* text, float& out) {
    // Blank text is no value, which each field handles; anything else is a
    // number whole or refused, so that "3,5" is not taken as 3.
    if (!tool::is_blank(text) && !tool::read_number(text)) {
        error_msg(tool::not_a_number(text).c_str());
        return false;
    }
    float v = convert(code, text);
    if (!std::isfinite(v)) {
        error_msg(" Number too large, not accepted");
        return false;
    }
    out = v;
    return true;
}

}  // namespace watt
