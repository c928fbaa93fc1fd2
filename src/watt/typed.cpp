#include "watt/typed.h"

#include <cmath>

#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

bool typed_number(char code, const char* text, float& out) {
    float v = convert(code, text);
    if (!std::isfinite(v)) {
        error_msg(" Number too large, not accepted");
        return false;
    }
    out = v;
    return true;
}

}  // namespace watt
