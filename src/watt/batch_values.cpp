#include "watt/batch_values.h"

#include <charconv>
#include <cmath>

#include "dialogs/filename.h"
#include "watt/column.h"

namespace watt {

std::string value_text(double v) {
    if (v == BLANK || v == NOT_USED || !std::isfinite(v)) return "";
    char s[40];
    const auto f = static_cast<float>(v);
    const std::to_chars_result r =
        static_cast<double>(f) == v ? std::to_chars(s, s + sizeof s, f) : std::to_chars(s, s + sizeof s, v);
    return std::string(s, r.ptr);
}

std::string worksheet_name() { return std::string(dialogs::fileset.file) + ".WAT"; }

}  // namespace watt
