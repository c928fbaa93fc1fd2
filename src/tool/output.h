// Where a document goes: the screen, a disk file, or a printer port. The
// document writers send pieces of text to an Output and never care which.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/out_stream.h"

namespace tool {

class Output {
public:
    virtual ~Output() = default;

    // One piece of CP437 text; "\n" ends a line, "\f" is a form feed.
    // Nothing is written once the output has ended.
    void put(std::string_view text);
    // A formatted piece, never cut whatever its length.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Stopped by Esc, failed, or closed: the writer should stop.
    bool ended() const { return ended_; }
    // Everything written has gone out; nothing more is taken.
    virtual void close() { ended_ = true; }

protected:
    virtual void emit(const char* text, size_t n) = 0;
    bool ended_ = false;
};

// The screen: at the cursor, in the current attribute, through the console.
class ConsoleOutput final : public Output {
public:
    void close() override {}  // the screen stays open
protected:
    void emit(const char* text, size_t n) override;
};

// Text kept in memory as written (CP437, "\n" line ends).
class TextOutput final : public Output {
public:
    std::string text;

protected:
    void emit(const char* s, size_t n) override { text.append(s, n); }
};

enum class LineEnd { lf, crlf };
enum class Charset { cp437, utf8 };

// A file, device or spooler through a platform stream: line ends and
// characters converted as the destination needs, writes checked, and, while
// watched, the keyboard polled for Esc before every piece.
class StreamOutput final : public Output {
public:
    // buffered: collect text in large writes (disk files); else every piece
    // goes out at once (printers).
    StreamOutput(platform::OutStream& stream, LineEnd line_end, Charset charset, bool buffered);
    ~StreamOutput() override;

    // Flushes and closes the stream; a failure of either is kept.
    void close() override;
    // Whether Esc ends the job; other keys typed meanwhile are dropped. It
    // is looked for before every piece and while the stream waits for a
    // device or a spooler.
    void watch_escape(bool on) { watching_ = on; }

    bool stopped_by_escape() const { return stopped_; }
    // The first failure, ok when there was none.
    platform::OutStatus status() const { return status_; }

protected:
    void emit(const char* text, size_t n) override;

private:
    void flush();
    void fail(platform::OutStatus st);
    bool escape_pressed();
    // The stream's stop check: once Esc is seen nothing waits any more.
    bool stop_now();

    platform::OutStream& stream_;
    LineEnd line_end_;
    Charset charset_;
    bool buffered_;
    bool watching_ = false;
    bool stopped_ = false;
    platform::OutStatus status_ = platform::OutStatus::ok;
    std::string buf_;
};

}  // namespace tool
