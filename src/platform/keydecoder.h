// Turns the bytes a terminal sends into DOS key codes: an ordinary key is its
// byte (1..255, CP437 for non-ASCII), an extended key its scan code times 256.
// One table serves xterm, VTE, kitty, alacritty, rxvt, screen, tmux and the
// Linux console. Pure: the caller supplies the time, so a lone ESC (which is
// Esc only once nothing follows it within the delay) can be tested. Two
// delays: a lone ESC is Esc after the short one, but a sequence already under
// way ("ESC [ 2") is given the long one before its bytes are given up, so a
// slow link never types the rest of it into a field. The terminal's answers
// to queries come out beside the keys, as replies, and are never keys.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/keycodes.h"

namespace platform {

// An answer of the terminal to a query, read from among the keys. Numbers
// are capped at 1000000 as they are read; a cell's size is 1 to 128 pixels
// (0 when not told).
struct TerminalReply {
    enum class Kind {
        attributes,  // DA1, "CSI ? class ; attribute ... c": numbers hold the attributes after the class
        secondary,   // DA2, "CSI > type ; version ; ... c": numbers
        version,     // XTVERSION, "DCS > | name(version) ST": text
        graphics,    // XTSMGRAPHICS, "CSI ? item ; status ; ... S": numbers
        cell_size,   // "CSI 6 ; height ; width t": numbers {height, width}
        text_area,   // "CSI 8 ; rows ; columns t": numbers {rows, columns}
        kitty,       // the kitty graphics answer, "APC G ... ; message ST": ok when the message is OK
    };
    // A cell's size in pixels as the terminal tells it, in the range kept.
    static int cell_pixels(int n) { return n <= 0 ? 0 : n < 128 ? n : 128; }

    Kind kind;
    std::vector<int> numbers = {};
    std::string text = {};
    bool ok = false;
};

class KeyDecoder {
public:
    // Bytes above 0x7F are read in charset cs; where they cannot be a
    // character there, they are 8-bit meta (Alt with the low seven bits).
    // In place of a key: a character was typed that code page 437 cannot
    // hold. It stands in the order of the keys, for the front end to refuse.
    static constexpr int REFUSED = -1;

    explicit KeyDecoder(int esc_delay_ms = 50, Charset cs = Charset::utf8, int sequence_delay_ms = 1000)
        : delay_(static_cast<uint64_t>(esc_delay_ms)), sequence_delay_(static_cast<uint64_t>(sequence_delay_ms)),
          charset_(cs) {}

    void feed(uint8_t byte, uint64_t now_ms);
    void feed(const uint8_t* bytes, size_t n, uint64_t now_ms);

    // Settles a sequence left unfinished for longer than the delay, then
    // reports whether a key is ready.
    bool ready(uint64_t now_ms);
    // The next key, if one is ready by now.
    std::optional<int> poll(uint64_t now_ms);
    // When an unfinished sequence will be settled, if one is pending.
    std::optional<uint64_t> deadline() const;

    // The same three with a clock, read only while a sequence is under way,
    // the one time the time matters: bytes that come together belong
    // together. A clock read after a pause costs more than a key's decoding.
    struct Clock {
        uint64_t (*now_ms)();
    };
    void feed(const uint8_t* bytes, size_t n, Clock clock);
    bool ready(Clock clock) { return ready(under_way() ? clock.now_ms() : 0); }
    std::optional<int> poll(Clock clock) { return poll(under_way() ? clock.now_ms() : 0); }

    // Forgets pending bytes and keys.
    void clear();

    // The next answer of the terminal, in the order they came. At most
    // MAX_REPLIES wait; later ones are dropped until they are taken.
    std::optional<TerminalReply> poll_reply();
    static constexpr size_t MAX_REPLIES = 64;

    // Whether the terminal has answered a palette query (OSC 4) since the
    // last call.
    bool take_palette_reply();
    // The colours of the 16 entries as the terminal told them ("rgb:cd/00/00"),
    // empty for an entry not told.
    const std::array<std::string, 16>& palette_replies() const { return palette_; }

private:
    enum class State { ground, esc, csi, ss3, linux_fkey, x10_mouse, string_start, string, string_esc, utf8 };

    bool under_way() const { return state_ != State::ground; }
    uint64_t wait() const;
    bool expired(uint64_t now_ms) const;
    void meta(uint8_t b);
    void step(uint8_t b);
    void emit(int k) { keys_.push_back(k); }
    bool have_key() const { return next_key_ < keys_.size(); }
    void character(char32_t u);
    void ground(uint8_t b);
    void after_esc(uint8_t b);
    void csi_byte(uint8_t b);
    void ss3_byte(uint8_t b);
    void utf8_byte(uint8_t b);
    void end_string();
    void finish_csi(uint8_t final_byte);
    bool finish_reply(uint8_t final_byte);
    void reply(TerminalReply r);
    void settle();
    int param(int i, int missing) const;
    std::vector<int> fields(size_t from) const;

    uint64_t delay_, sequence_delay_;
    Charset charset_;
    State state_ = State::ground;
    uint64_t last_ms_ = 0;
    // Keys decoded and not yet taken, from next_key_ on: emptied once all are
    // taken, so its room is used again and a key allocates nothing.
    std::vector<int> keys_;
    size_t next_key_ = 0;

    // The sequence under way.
    uint8_t intro_ = 0;       // byte after ESC that opened a string
    bool private_ = false;    // CSI parameters opened with < = > ?
    bool intermediate_ = false;
    bool overflow_ = false;
    // A key's parameters fit in the first KEY_PARAMS bytes; a reply's may
    // run on (xterm's attributes), to the size of the buffer.
    static constexpr size_t KEY_PARAMS = 24;
    char params_[80]{};
    size_t nparams_ = 0;
    int skip_ = 0;            // raw mouse bytes still to drop
    char32_t code_ = 0;       // UTF-8 code point so far
    int more_ = 0;            // UTF-8 continuation bytes still due
    char32_t min_ = 0;        // smallest code point the lead byte allows
    uint8_t lead_ = 0;        // the UTF-8 lead byte, 8-bit meta if nothing follows
    bool lead_only_ = false;
    char string_[48]{};       // the first bytes of a string sequence
    size_t nstring_ = 0;
    std::deque<TerminalReply> replies_;
    bool palette_reply_ = false;
    std::array<std::string, 16> palette_;
};

}  // namespace platform
