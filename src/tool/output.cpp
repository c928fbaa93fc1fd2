#include "tool/output.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"
#include "tool/kbd.h"
#include "tool/keys.h"

namespace tool {

namespace {

constexpr size_t FLUSH_AT = 64 * 1024;

// Whether no byte has its top bit set; eight at a time.
bool ascii(const char* text, size_t n) {
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, text + i, 8);
        any |= w;
    }
    for (; i < n; ++i) any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ull) == 0;
}

}  // namespace

void Output::put(std::string_view text) {
    if (ended_ || text.empty()) return;
    emit(text.data(), text.size());
}

void Output::print(const char* format, ...) {
    if (ended_) return;
    char small[128];
    va_list ap;
    va_start(ap, format);
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(again);
        put(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    big.resize(static_cast<size_t>(n));
    put(big);
}

void ConsoleOutput::emit(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) conio::putch(static_cast<unsigned char>(text[i]));
}

StreamOutput::StreamOutput(platform::OutStream& stream, LineEnd line_end, OutputCharset charset, bool buffered)
    : stream_(stream), line_end_(line_end), charset_(charset), buffered_(buffered) {
    if (buffered_) buf_.reserve(FLUSH_AT + 256);
    stream_.set_stop_check([this] { return stop_now(); });
}

StreamOutput::~StreamOutput() {
    close();
    stream_.set_stop_check(nullptr);
}

bool StreamOutput::stop_now() {
    if (!stopped_ && watching_ && escape_pressed()) stopped_ = true;
    return stopped_;
}

void StreamOutput::fail(platform::OutStatus st) {
    if (status_ == platform::OutStatus::ok) status_ = st;
    ended_ = true;
    buf_.clear();
}

void StreamOutput::flush() {
    if (buf_.empty() || status_ != platform::OutStatus::ok) return;
    platform::OutStatus st = stream_.write(buf_.data(), buf_.size());
    buf_.clear();
    if (st == platform::OutStatus::stopped) {
        ended_ = true;  // Esc while the device took nothing: not a failure
    } else if (st != platform::OutStatus::ok) {
        fail(st);
    }
}

bool StreamOutput::escape_pressed() {
    bool esc = false;
    while (!esc && conio::kbhit()) esc = GETKEY() == KEY_ESC;
    return esc;
}

void StreamOutput::emit(const char* text, size_t n) {
    if (stop_now()) {
        // The job ends here: one line end if the device takes it at once,
        // and the stream closed.
        buf_ = line_end_ == LineEnd::crlf ? "\r\n" : "\n";
        flush();
        close();
        return;
    }
    if (line_end_ == LineEnd::lf && (charset_ == OutputCharset::cp437 || ascii(text, n))) {
        buf_.append(text, n);
    } else {
        for (size_t i = 0; i < n; ++i) {
            auto c = static_cast<unsigned char>(text[i]);
            if (c == '\n' && line_end_ == LineEnd::crlf) {
                buf_ += "\r\n";
            } else if (c >= 0x80 && charset_ == OutputCharset::utf8) {
                // Below 0x80, line and form feeds pass as they are.
                const cp437::Utf8& u = cp437::utf8[c];
                buf_.append(u.bytes, u.len);
            } else {
                buf_ += static_cast<char>(c);
            }
        }
    }
    if (!buffered_ || buf_.size() >= FLUSH_AT) flush();
}

void StreamOutput::close() {
    if (!stream_.is_open()) {
        ended_ = true;
        return;
    }
    flush();
    platform::OutStatus st = stream_.close();
    // A spooler that ended early broke the pipe first; its own status says more.
    if (st == platform::OutStatus::spooler_failed && status_ == platform::OutStatus::gone) status_ = st;
    // Stopped by Esc: a spooler still at work is left to finish.
    if (st != platform::OutStatus::ok && st != platform::OutStatus::stopped) fail(st);
    ended_ = true;
}

}  // namespace tool
