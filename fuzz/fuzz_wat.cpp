// The worksheet reader on arbitrary bytes: it never faults, and whatever it
// accepts writes back to bytes it accepts again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "watt/wat_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    watt::wat_contents c{};
    c.ws = watt::start_worksheet();
    if (!watt::decode_wat(bytes, c)) return 0;
    const std::string again = watt::encode_wat(c);
    watt::wat_contents d{};
    if (!watt::decode_wat(again, d) || watt::encode_wat(d) != again) std::abort();
    return 0;
}
