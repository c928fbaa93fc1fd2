// Both programs' command lines without the screen, on arbitrary arguments
// (split at NUL bytes; the first byte picks the program, the text after the
// last argument is standard input). It never faults; its status is 0, 1 or
// 2; a failure says why on standard error as "PROGRAM: ..."; and a second
// run of the same line gives the same status, output and messages, so no
// run leaves state behind for the next. Arguments that would write files
// (--output, --save-tbl) or read outside the sample files (paths) are left out.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "rtd/batch.h"
#include "rtd/program.h"
#include "watt/batch.h"
#include "watt/program.h"

namespace {

struct Run {
    int status;
    std::string out, err;
    bool operator==(const Run&) const = default;
};

// Standard output is an in-memory file, read back after the run.
Run run(bool rtd, const std::vector<std::string>& args, const std::string& input) {
    const int fd = memfd_create("fuzz-batch-out", 0);
    if (fd < 0) std::abort();
    const int keep = dup(fd);
    if (keep < 0) std::abort();
    Run r{};
    {
        platform::OutStream out;
        out.adopt(fd, "");
        std::ostringstream err;
        std::istringstream in(input);
        if (rtd) {
            rtd::reset_program();
            r.status = rtd::batch_main(args, out, err, in);
        } else {
            watt::reset_program();
            r.status = watt::batch_main(args, out, err);
        }
        r.err = err.str();
    }
    char buf[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(keep, buf, sizeof buf, at);
        if (n < 0) std::abort();
        if (n == 0) break;
        r.out.append(buf, static_cast<size_t>(n));
        at += n;
    }
    close(keep);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool rtd = data[0] & 1;
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    const std::string input = parts.size() > 1 ? parts.back() : "";
    if (parts.size() > 1) parts.pop_back();
    if (parts.size() > 12) return 0;
    for (const std::string& a : parts)
        if (a.starts_with("--o") || a.starts_with("--sa") || a.find('/') != std::string::npos) return 0;

    const Run first = run(rtd, parts, input);
    if (first.status < 0 || first.status > 2) std::abort();
    const std::string name = rtd ? "rtd: " : "watt: ";
    if (first.status != 0 && !first.err.starts_with(name)) std::abort();
    if (!(run(rtd, parts, input) == first)) std::abort();
    return 0;
}
