// No test may open a real device: every open of a path under /dev other
// than the harmless ones is refused and fails the
// test that tried, so a printing test that forgot to map its ports can
// neither write to a printer nor leave a plain file in /dev.
#undef _FORTIFY_SOURCE  // its inline open would stand in for the one below
#include "dev_watch.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdio.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex guard;
std::vector<std::string> refused;

// Collapses "//", "/./" and "/../" so that no spelling slips past.
std::string lexical(const char* path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = path;; ++p) {
        if (*p == '/' || *p == '\0') {
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
    std::string out;
    for (const std::string& s : parts) out += "/" + s;
    return out.empty() ? "/" : out;
}

// False (and the path noted) for a device the tests must leave alone.
bool permitted(const char* path) {
    if (path == nullptr || path[0] != '/') return true;  // relative: never under /dev in these tests
    const std::string p = lexical(path);
    if (p.rfind("/dev/", 0) != 0 && p != "/dev") return true;
    // A pty the harness makes is opened inside the C library, never here.
    if (p == "/dev/null" || p == "/dev/full" || p == "/dev/tty") return true;
    std::lock_guard<std::mutex> lock(guard);
    refused.push_back(p);
    return false;
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool takes_mode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

struct DevWatch : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& p : dev_watch::take_refused()) ADD_FAILURE() << "the test opened the device " << p;
    }
};

}  // namespace

namespace dev_watch {

std::vector<std::string> take_refused() {
    std::lock_guard<std::mutex> lock(guard);
    std::vector<std::string> seen;
    seen.swap(refused);
    return seen;
}

void install() {
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Ahead of the printer, so a refused open shows in the test's own verdict.
    auto* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new DevWatch);
    if (printer) listeners.Append(printer);
}

}  // namespace dev_watch

#define KAVEX_MODE_ARG(flags)            \
    mode_t mode = 0;                     \
    if (takes_mode(flags)) {             \
        va_list ap;                      \
        va_start(ap, flags);             \
        mode = static_cast<mode_t>(va_arg(ap, int)); \
        va_end(ap);                      \
    }

extern "C" {

int open(const char* path, int flags, ...) {
    KAVEX_MODE_ARG(flags)
    if (!permitted(path)) return errno = EACCES, -1;
    static auto next = real<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    KAVEX_MODE_ARG(flags)
    if (!permitted(path)) return errno = EACCES, -1;
    static auto next = real<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    KAVEX_MODE_ARG(flags)
    if (!permitted(path)) return errno = EACCES, -1;
    static auto next = real<int (*)(int, const char*, int, ...)>("openat");
    return next(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    KAVEX_MODE_ARG(flags)
    if (!permitted(path)) return errno = EACCES, -1;
    static auto next = real<int (*)(int, const char*, int, ...)>("openat64");
    return next(dir, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    if (!permitted(path)) return errno = EACCES, -1;
    static auto next = real<int (*)(const char*, mode_t)>("creat");
    return next(path, mode);
}

int creat64(const char* path, mode_t mode) {
    if (!permitted(path)) return errno = EACCES, -1;
    static auto next = real<int (*)(const char*, mode_t)>("creat64");
    return next(path, mode);
}

FILE* fopen(const char* path, const char* how) {
    if (!permitted(path)) return errno = EACCES, nullptr;
    static auto next = real<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, how);
}

FILE* fopen64(const char* path, const char* how) {
    if (!permitted(path)) return errno = EACCES, nullptr;
    static auto next = real<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, how);
}

FILE* freopen(const char* path, const char* how, FILE* stream) {
    if (!permitted(path)) return errno = EACCES, nullptr;
    static auto next = real<FILE* (*)(const char*, const char*, FILE*)>("freopen");
    return next(path, how, stream);
}

}  // extern "C"
