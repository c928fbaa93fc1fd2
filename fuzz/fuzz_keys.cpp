// The key decoder on arbitrary terminal input. It never faults, only gives
// codes a DOS program can see (or the mark of a refused character), and
// settles whatever is left once the input stops. The keys do not depend on
// how the bytes were split on their way: all in one read, a byte at a time,
// or in pieces at fuzzed places, all arriving together, give the same keys.
// Then a timed run: every even byte is fed, the odd one before it says how
// many milliseconds passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/keydecoder.h"

namespace {

bool dos_key(int k) {
    if (k == platform::KeyDecoder::REFUSED) return true;
    if (k >= 1 && k <= 0xFF) return true;     // an ordinary key
    return k >= 0x100 && k <= 0xFF00 && (k & 0xFF) == 0;  // a scan code
}

void drain(platform::KeyDecoder& d, uint64_t now, std::vector<int>* keys = nullptr) {
    while (auto k = d.poll(now)) {
        if (!dos_key(*k)) std::abort();
        if (keys) keys->push_back(*k);
    }
}

// Long after the last byte nothing may stay pending.
void settle(platform::KeyDecoder& d, uint64_t now, std::vector<int>* keys = nullptr) {
    now += 60'000;
    d.ready(now);
    drain(d, now, keys);
    if (d.deadline()) std::abort();
}

constexpr platform::Charset CHARSETS[] = {platform::Charset::utf8, platform::Charset::latin1,
                                          platform::Charset::ascii};

// The keys of bytes fed in pieces; a piece ends after byte i when cut(i).
template <class Cut>
std::vector<int> keys_of(const uint8_t* p, size_t n, platform::Charset cs, Cut cut) {
    platform::KeyDecoder d(50, cs);
    constexpr uint64_t now = 1000;
    std::vector<int> keys;
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && !cut(i)) continue;
        d.feed(p + start, i + 1 - start, now);
        drain(d, now, &keys);
        start = i + 1;
    }
    settle(d, now, &keys);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const platform::Charset cs = CHARSETS[data[0] % 3];
    const uint8_t cuts = data[1];  // a bit pattern of where pieces end
    const uint8_t* bytes = data + 2;
    const size_t n = size - 2;
    const std::vector<int> whole = keys_of(bytes, n, cs, [](size_t) { return false; });
    if (keys_of(bytes, n, cs, [](size_t) { return true; }) != whole) std::abort();
    if (keys_of(bytes, n, cs, [cuts](size_t i) { return (cuts >> (i % 8)) & 1; }) != whole) std::abort();

    platform::KeyDecoder d(data[0] % 101);
    uint64_t now = 1000;
    for (size_t i = 1; i + 1 < size; i += 2) {
        now += data[i] % 128;
        d.feed(data[i + 1], now);
        if (data[i] & 0x80) drain(d, now);
    }
    settle(d, now);
    return 0;
}
