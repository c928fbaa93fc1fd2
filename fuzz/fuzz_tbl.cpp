// The table-file reader on arbitrary bytes: it never faults, and whatever it
// accepts writes back to bytes it accepts again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rtd/catalogue.h"
#include "rtd/tbl_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool loaded = [] {
        rtd::get_tables();  // the catalogue beside the fuzzer, for the slot look-up
        return true;
    }();
    (void)loaded;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rtd::tbl_contents c = rtd::live_tbl();
    if (!rtd::decode_tbl(bytes, c)) return 0;
    (void)rtd::tbl_slot(c);
    const std::string again = rtd::encode_tbl(c);
    rtd::tbl_contents d = rtd::live_tbl();
    if (!rtd::decode_tbl(again, d) || rtd::encode_tbl(d) != again) std::abort();
    return 0;
}
