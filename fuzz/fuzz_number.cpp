// The number scanner on arbitrary typed text, and the fixed-width formatter
// on what it reads and on arbitrary bit patterns (NaN, infinities,
// subnormals): neither faults, and the formatter keeps within its width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "tool/fltpt.h"
#include "tool/scan.h"

namespace {

void format(double x, int len, float eqzero, float overflow) {
    // Exactly the bytes the contract asks for, so a longer write is caught.
    const size_t cap = static_cast<size_t>(len) + 3;
    for (tool::FltRule rule : {tool::FltRule::watt, tool::FltRule::rtd}) {
        std::unique_ptr<char[]> s(new char[cap]);
        tool::fltpt(x, s.get(), len, eqzero, overflow, rule);
        size_t n = strnlen(s.get(), cap);
        if (n == cap) std::abort();  // not terminated within the buffer
        if (rule == tool::FltRule::rtd && n > static_cast<size_t>(len)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int len = data[0] % 40;  // widths below 8 give an empty field
    double bits = 0;
    if (size >= 1 + sizeof bits) std::memcpy(&bits, data + 1, sizeof bits);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // A text read as a number holds a digit; one that is not reads as nothing.
    const std::optional<double> read = tool::read_number(text);
    if (read && text.find_first_of("0123456789") == std::string::npos) std::abort();
    const double v = read.value_or(0.0);

    format(v, len, 1e-6f, 1e12f);
    format(bits, len, 1e-6f, 1e12f);
    format(v, len, 0.0f, 3.4e38f);
    format(bits, len, 0.0f, 3.4e38f);
    return 0;
}
