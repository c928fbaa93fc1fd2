#include "platform/key_path.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

// Beyond this the two marks are not around the key path (a build without
// the order) and fetching between them would be waste.
constexpr uintptr_t MOST = 64 * 1024;
constexpr uintptr_t LINE = 64;

void fetch(const void* at, uintptr_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (uintptr_t i = 0; i < bytes; i += LINE) __builtin_prefetch(p + i, 0, 1);
}

const void* code(void (*f)()) { return reinterpret_cast<const void*>(f); }

}  // namespace

// Each in a section of its own, which the order places first and last; the
// asm keeps the two from being folded into one.
extern "C" [[gnu::noinline, gnu::used]] void kavex_key_path_begin() { asm volatile("# key path begins"); }
extern "C" [[gnu::noinline, gnu::used]] void kavex_key_path_end() { asm volatile("# key path ends"); }

void warm_key_path() {
    const auto begin = reinterpret_cast<uintptr_t>(code(kavex_key_path_begin));
    const auto end = reinterpret_cast<uintptr_t>(code(kavex_key_path_end));
    if (end > begin && end - begin <= MOST) fetch(reinterpret_cast<const void*>(begin), end - begin);
    // the string routines a frame is compared and written with
    for (const void* f : {reinterpret_cast<const void*>(&::memcmp), reinterpret_cast<const void*>(&::memcpy),
                          reinterpret_cast<const void*>(&::memset), reinterpret_cast<const void*>(&::strlen),
                          reinterpret_cast<const void*>(&::strnlen)})
        fetch(f, 4 * LINE);
}

}  // namespace platform
