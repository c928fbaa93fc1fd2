#include "watt/worksheet_mark.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace watt {

namespace {

static_assert(std::is_trivially_copyable_v<wat_contents>);
static_assert(std::is_standard_layout_v<worksheet>);

// Calls f(offset, length) for the stretches of a worksheet that a save with
// ncol columns reads: the columns in use and everything after the columns
// (the count among it).
template <class F>
void saved_stretches(int ncol, F&& f) {
    f(offsetof(worksheet, column), sizeof(col) * static_cast<size_t>(std::clamp(ncol, 0, MAXCOL)));
    f(offsetof(worksheet, ncol), sizeof(worksheet) - offsetof(worksheet, ncol));
}

// A part copied, and compared with its live object, as bytes.
template <class T>
void copy_saved(T& mark, const T& live) {
    std::memcpy(&mark, &live, sizeof mark);
}
template <class T>
bool same_saved(const T& mark, const T& live) {
    return std::memcmp(&mark, &live, sizeof mark) == 0;
}
// The worksheet without its columns past the count, which a save leaves out.
void copy_saved(worksheet& mark, const worksheet& live) {
    saved_stretches(live.ncol, [&](size_t at, size_t len) {
        std::memcpy(reinterpret_cast<unsigned char*>(&mark) + at, reinterpret_cast<const unsigned char*>(&live) + at, len);
    });
}
bool same_saved(const worksheet& mark, const worksheet& live) {
    bool same = true;
    saved_stretches(mark.ncol, [&](size_t at, size_t len) {
        same = same && std::memcmp(reinterpret_cast<const unsigned char*>(&mark) + at,
                                   reinterpret_cast<const unsigned char*>(&live) + at, len) == 0;
    });
    return same;
}

}  // namespace

// Copied part by part: the gaps between the parts of a wat_contents hold
// whatever was there, and a copy of the whole would compare unequal by them
// alone.
worksheet_mark::worksheet_mark() {
    each_live_part(before_, [](auto& part, const auto& live) { copy_saved(part, live); });
}

bool worksheet_mark::untouched() const {
    bool same = true;
    each_live_part(before_, [&](const auto& part, const auto& live) { same = same && same_saved(part, live); });
    return same;
}

// The file's own bytes decide: bit for bit, and nothing a save leaves out
// counts (a column past the count).
bool worksheet_mark::altered() const { return !untouched() && encode_wat(live_wat()) != encode_wat(before_); }

}  // namespace watt
