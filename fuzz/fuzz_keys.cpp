// The key decoder on arbitrary terminal input: every even byte is fed, the
// odd one before it says how many milliseconds passed. It never faults, only
// gives codes a DOS program can see (or the mark of a refused character), and
// settles whatever is left once the input stops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/keydecoder.h"

namespace {

bool dos_key(int k) {
    if (k == platform::KeyDecoder::REFUSED) return true;
    if (k >= 1 && k <= 0xFF) return true;     // an ordinary key
    return k >= 0x100 && k <= 0xFF00 && (k & 0xFF) == 0;  // a scan code
}

void drain(platform::KeyDecoder& d, uint64_t now) {
    while (auto k = d.poll(now))
        if (!dos_key(*k)) std::abort();
    // The terminal's answers: a cell is never past 128 pixels, no number past the cap.
    while (auto r = d.poll_reply())
        for (int n : r->numbers)
            if (n < 0 || n > 1000000 || (r->kind == platform::TerminalReply::Kind::cell_size && n > 128)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::KeyDecoder d(size > 0 ? data[0] % 101 : 50);
    uint64_t now = 1000;
    for (size_t i = 1; i + 1 < size; i += 2) {
        now += data[i] % 128;
        d.feed(data[i + 1], now);
        if (data[i] & 0x80) drain(d, now);
    }
    // Long after the last byte nothing may stay pending.
    now += 60'000;
    d.ready(now);
    drain(d, now);
    if (d.deadline()) std::abort();
    return 0;
}
