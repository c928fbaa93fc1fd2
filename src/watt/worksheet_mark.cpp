#include "watt/worksheet_mark.h"

#include <cstring>
#include <type_traits>

namespace watt {

static_assert(std::is_trivially_copyable_v<wat_contents>);

worksheet_mark::worksheet_mark() : before_(live_wat()) {}

// The file's own bytes decide: bit for bit, and nothing a save leaves out
// counts (a column past the count).
bool worksheet_mark::altered() const {
    const wat_contents now = live_wat();
    if (std::memcmp(&now, &before_, sizeof now) == 0) return false;
    return encode_wat(now) != encode_wat(before_);
}

}  // namespace watt
