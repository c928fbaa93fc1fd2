#include "watt/worksheet_mark.h"

#include <cstring>
#include <type_traits>

namespace watt {

static_assert(std::is_trivially_copyable_v<wat_contents>);

// Copied as bytes, part by part: the gaps between the parts of a
// wat_contents hold whatever was there, and a copy of the whole would
// compare unequal by them alone.
worksheet_mark::worksheet_mark() {
    each_live_part(before_, [](auto& part, const auto& live) { std::memcpy(&part, &live, sizeof part); });
}

bool worksheet_mark::untouched() const {
    bool same = true;
    each_live_part(before_, [&](const auto& part, const auto& live) {
        same = same && std::memcmp(&part, &live, sizeof part) == 0;
    });
    return same;
}

// The file's own bytes decide: bit for bit, and nothing a save leaves out
// counts (a column past the count).
bool worksheet_mark::altered() const { return !untouched() && encode_wat(live_wat()) != encode_wat(before_); }

}  // namespace watt
