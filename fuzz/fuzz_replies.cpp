// The terminal's answers to the graphics queries, read by the key decoder
// out of arbitrary input. It never faults; every reply the probe takes keeps
// its cell within 1 to 128 pixels; input without ESC answers nothing; and a
// known reply set among typed keys anywhere is understood, the keys coming
// out exactly as typed without it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics_terminal.h"
#include "platform/keydecoder.h"

namespace {

struct Read {
    platform::GraphicsReplies replies;
    std::vector<int> keys;
    int answers = 0;
};

Read read(const std::string& in) {
    platform::KeyDecoder d;
    d.feed(reinterpret_cast<const uint8_t*>(in.data()), in.size(), 1000);
    Read r;
    while (auto reply = d.poll_reply()) {
        ++r.answers;
        platform::take_graphics_reply(*reply, r.replies);
    }
    while (auto k = d.poll(100000)) r.keys.push_back(*k);
    return r;
}

bool sane(const platform::GraphicsReplies& r) { return r.cell_w >= 0 && r.cell_w <= 128 && r.cell_h >= 0 && r.cell_h <= 128; }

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
    {"\x1b[6;9000;99999999999t", [](const platform::GraphicsReplies& r) { return r.cell_h == 128 && r.cell_w == 128; }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const Read all = read(in);
    if (!sane(all.replies)) std::abort();
    if (in.find('\x1b') == std::string::npos && in.find('\x9b') == std::string::npos &&
        in.find('\x90') == std::string::npos && in.find('\x9d') == std::string::npos &&
        in.find('\x9f') == std::string::npos && all.answers != 0)
        std::abort();

    if (size < 2) return 0;
    std::string typed;  // printable ASCII alone: each byte one key
    for (char c : in.substr(2))
        if (c >= 0x20 && c < 0x7f) typed += c;
    const Known& k = KNOWN[data[0] % (sizeof KNOWN / sizeof KNOWN[0])];
    const size_t at = typed.empty() ? 0 : data[1] % (typed.size() + 1);
    const Read mixed = read(typed.substr(0, at) + k.bytes + typed.substr(at));
    if (mixed.keys != read(typed).keys || !k.understood(mixed.replies)) std::abort();
    return 0;
}
