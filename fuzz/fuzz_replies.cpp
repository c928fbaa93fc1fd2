// The terminal's answers to the graphics queries, taken out of arbitrary
// input. It never faults; what it leaves is the input less some bytes, in
// order; input without ESC is left whole and answers nothing; and a known
// reply set among keys anywhere is taken out and understood, the keys left
// exactly as typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/graphics_terminal.h"

namespace {

bool subsequence(std::string_view part, std::string_view whole) {
    size_t i = 0;
    for (char c : whole)
        if (i < part.size() && part[i] == c) ++i;
    return i == part.size();
}

bool none(const platform::GraphicsReplies& r) {
    return !r.da1 && !r.da1_sixel && !r.sixel_geometry && !r.kitty && r.cell_w == 0 && r.cell_h == 0;
}

struct Known {
    const char* bytes;
    bool (*understood)(const platform::GraphicsReplies&);
};

const Known KNOWN[] = {
    {"\x1b[?62;4;22c", [](const platform::GraphicsReplies& r) { return r.da1 && r.da1_sixel; }},
    {"\x1b[?1;2c", [](const platform::GraphicsReplies& r) { return r.da1 && !r.da1_sixel; }},
    {"\x1b[?2;0;640;480S", [](const platform::GraphicsReplies& r) { return r.sixel_geometry; }},
    {"\x1b_Gi=31;OK\x1b\\", [](const platform::GraphicsReplies& r) { return r.kitty; }},
    {"\x1b[6;20;10t", [](const platform::GraphicsReplies& r) { return r.cell_h == 20 && r.cell_w == 10; }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string rest;
    const platform::GraphicsReplies r = platform::parse_graphics_replies(in, rest);
    if (!subsequence(rest, in) || r.cell_w < 0 || r.cell_h < 0) std::abort();
    if (in.find('\x1b') == std::string_view::npos && (rest != in || !none(r))) std::abort();

    if (size < 2) return 0;
    std::string keys;
    for (char c : in.substr(2))
        if (c != '\x1b') keys += c;
    const Known& k = KNOWN[data[0] % (sizeof KNOWN / sizeof KNOWN[0])];
    const size_t at = keys.empty() ? 0 : data[1] % (keys.size() + 1);
    const std::string mixed = keys.substr(0, at) + k.bytes + keys.substr(at);
    std::string left;
    const platform::GraphicsReplies m = platform::parse_graphics_replies(mixed, left);
    if (left != keys || !k.understood(m)) std::abort();
    return 0;
}
