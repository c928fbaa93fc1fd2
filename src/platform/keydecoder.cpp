#include "platform/keydecoder.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr uint8_t ESC_BYTE = 0x1B;

// The key an ASCII byte stands for on its own.
int ascii_key(uint8_t b) {
    switch (b) {
    case 0: return key::CTRL_AT;
    case 10: return key::ENTER;  // Ctrl-J and pasted line ends
    case 127: return key::BACKSPACE;
    default: return b;
    }
}

// Keys of the "CSI n ~" family (also rxvt's ^ @ $ finals for Ctrl/Shift).
int tilde_key(int n) {
    switch (n) {
    case 1: case 7: return key::HOME;
    case 2: return key::INS;
    case 3: return key::DEL;
    case 4: case 8: return key::END;
    case 5: return key::PGUP;
    case 6: return key::PGDN;
    case 11: return key::F1;
    case 12: return key::F2;
    case 13: return key::F3;
    case 14: return key::F4;
    case 15: return key::F5;
    case 17: return key::F6;
    case 18: return key::F7;
    case 19: return key::F8;
    case 20: return key::F9;
    case 21: return key::F10;
    case 23: return key::F11;
    case 24: return key::F12;
    default: return 0;
    }
}

// A key given by its code point and xterm modifier value, as in kitty's
// "CSI code;mods u" and xterm's "CSI 27;mods;code ~".
int text_key(int code, int mods) {
    int m = mods > 0 ? mods - 1 : 0;
    bool shift = m & 1, alt = m & 2, ctrl = m & 4;
    bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    if (code == 9) return shift ? key::SHIFT_TAB : key::TAB;
    if (code == 13 || code == 27 || code == 8 || code == 127) return ascii_key(static_cast<uint8_t>(code));
    if (letter && ctrl) return code & 0x1F;
    if (int a = alt && code < 0x80 ? alt_key(static_cast<uint8_t>(code)) : 0) return a;
    if (letter && shift) return code & ~0x20;
    return code >= 0x20 && code < 0x7F ? code : 0;
}

// SS3 finals: function keys, cursor keys and the application keypad.
int ss3_key(uint8_t f) {
    switch (f) {
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    case 'A': case 'a': return key::UP;  // lower case: rxvt with Ctrl
    case 'B': case 'b': return key::DOWN;
    case 'C': case 'c': return key::RIGHT;
    case 'D': case 'd': return key::LEFT;
    case 'H': return key::HOME;
    case 'F': return key::END;
    case 'M': return key::ENTER;
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return (f >= 'p' && f <= 'y') ? '0' + (f - 'p') : 0;
    }
}

// The digits at p as a number, capped so that no reply can overflow it;
// p is left after them.
constexpr int NUMBER_CAP = 1000000;
int read_number(const char* s, size_t n, size_t& p) {
    int v = 0;
    for (; p < n && s[p] >= '0' && s[p] <= '9'; ++p)
        if (v < NUMBER_CAP) v = std::min(v * 10 + (s[p] - '0'), NUMBER_CAP);
    return v;
}

}  // namespace

// A lone ESC, or ESC with the one byte that can also be Alt with a letter
// (ESC P, Alt+P, opens a device string), is settled after the short delay.
uint64_t KeyDecoder::wait() const {
    return state_ == State::esc || state_ == State::string_start ? delay_ : sequence_delay_;
}

// Bytes that arrive together (same time) always belong together, even with
// a delay of 0.
bool KeyDecoder::expired(uint64_t now_ms) const { return state_ != State::ground && now_ms > last_ms_ + wait(); }

void KeyDecoder::feed(uint8_t byte, uint64_t now_ms) {
    if (expired(now_ms)) settle();
    last_ms_ = now_ms;
    step(byte);
}

void KeyDecoder::feed(const uint8_t* bytes, size_t n, uint64_t now_ms) {
    for (size_t i = 0; i < n; ++i) feed(bytes[i], now_ms);
}

// From the ground all the bytes share one time, so any will do for them; a
// sequence they leave under way is stamped with the real one.
void KeyDecoder::feed(const uint8_t* bytes, size_t n, Clock clock) {
    if (under_way()) return feed(bytes, n, clock.now_ms());
    feed(bytes, n, uint64_t{0});
    if (under_way()) last_ms_ = clock.now_ms();
}

bool KeyDecoder::ready(uint64_t now_ms) {
    if (expired(now_ms)) settle();
    return have_key();
}

std::optional<int> KeyDecoder::poll(uint64_t now_ms) {
    if (!ready(now_ms)) return std::nullopt;
    int k = keys_[next_key_++];
    if (!have_key()) {
        keys_.clear();
        next_key_ = 0;
    }
    return k;
}

std::optional<uint64_t> KeyDecoder::deadline() const {
    if (state_ == State::ground) return std::nullopt;
    return last_ms_ + wait() + 1;
}

void KeyDecoder::clear() {
    keys_.clear();
    next_key_ = 0;
    state_ = State::ground;
}

std::optional<TerminalReply> KeyDecoder::poll_reply() {
    if (replies_.empty()) return std::nullopt;
    TerminalReply r = std::move(replies_.front());
    replies_.pop_front();
    return r;
}

void KeyDecoder::reply(TerminalReply r) {
    if (replies_.size() < MAX_REPLIES) replies_.push_back(std::move(r));
}

bool KeyDecoder::take_palette_reply() {
    bool r = palette_reply_;
    palette_reply_ = false;
    return r;
}

// A character typed: its CP437 byte, or a refusal where it has none (the
// glyphs of the control bytes are no keys either).
void KeyDecoder::character(char32_t u) {
    int c = cp437::from_unicode(u);
    emit(c >= 0x80 ? c : REFUSED);
}

// A byte with the eighth bit set by a terminal that sends Alt that way.
void KeyDecoder::meta(uint8_t b) {
    if (int a = alt_key(b & 0x7F)) emit(a);
}

// What an unfinished sequence means once nothing more has come.
void KeyDecoder::settle() {
    if (state_ == State::esc) emit(key::ESC);
    else if (state_ == State::ss3 && nparams_ == 0) emit(alt_key('O'));
    else if (state_ == State::string_start && alt_key(intro_)) emit(alt_key(intro_));
    else if (state_ == State::utf8 && lead_only_) meta(lead_);
    state_ = State::ground;
}

void KeyDecoder::step(uint8_t b) {
    switch (state_) {
    case State::ground: ground(b); break;
    case State::esc: after_esc(b); break;
    case State::csi: csi_byte(b); break;
    case State::ss3: ss3_byte(b); break;
    case State::utf8: utf8_byte(b); break;
    case State::linux_fkey:
        state_ = State::ground;
        if (b >= 'A' && b <= 'E') emit(key::F1 + ((b - 'A') << 8));
        else if (b < 0x20 || b > 0x7E) ground(b);
        break;
    case State::x10_mouse:
        if (--skip_ == 0) state_ = State::ground;
        break;
    case State::string_start:
        nstring_ = 0;
        [[fallthrough]];
    case State::string:
        state_ = State::string;
        if (b == ESC_BYTE) {
            state_ = State::string_esc;
        } else if (b == 0x07) {
            end_string();
        } else if (b == 0x18 || b == 0x1A) {
            state_ = State::ground;  // CAN/SUB cancel
        } else if (nstring_ < sizeof string_) {
            string_[nstring_++] = static_cast<char>(b);
        }
        break;
    case State::string_esc:
        state_ = State::ground;
        if (b == '\\') end_string();
        else after_esc(b);  // not ST: the ESC starts a new sequence
        break;
    }
}

// A string sequence has ended; the palette reply ("4;index;colour") is the
// one the terminal front end waits for. A colour kept to be sent back holds
// nothing but the characters of a colour value ("rgb:rr/gg/bb", "#rrggbb").
void KeyDecoder::end_string() {
    state_ = State::ground;
    std::string_view s(string_, nstring_);
    if (intro_ == '_' && s.starts_with("G")) {
        size_t semi = s.find(';');
        reply({TerminalReply::Kind::kitty, {}, {}, semi != std::string_view::npos && s.substr(semi + 1) == "OK"});
        return;
    }
    if (intro_ == 'P' && s.starts_with(">|")) {
        std::string text;
        for (char ch : s.substr(2))
            if (ch >= 0x20 && ch < 0x7F) text += ch;
        reply({TerminalReply::Kind::version, {}, std::move(text)});
        return;
    }
    if (intro_ != ']' || !s.starts_with("4;")) return;
    palette_reply_ = true;
    size_t semi = s.find(';', 2);
    if (semi == std::string_view::npos || semi < 3 || semi > 4 || nstring_ == sizeof string_) return;
    int index = 0;
    for (char d : s.substr(2, semi - 2)) {
        if (d < '0' || d > '9') return;
        index = index * 10 + (d - '0');
    }
    std::string_view colour = s.substr(semi + 1);
    if (index > 15 || colour.empty() || colour == "?") return;
    for (char ch : colour)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != ':' && ch != '/' && ch != '#' && ch != '.') return;
    palette_[static_cast<size_t>(index)] = std::string(colour);
}

void KeyDecoder::ground(uint8_t b) {
    if (b == ESC_BYTE) {
        state_ = State::esc;
    } else if (b < 0x80) {
        emit(ascii_key(b));
    } else if (charset_ == Charset::latin1) {
        if (b >= 0xA0) character(b);
    } else if (charset_ == Charset::ascii) {
        meta(b);
    } else if (b >= 0xC2 && b <= 0xF4) {
        more_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        min_ = more_ == 3 ? 0x10000 : more_ == 2 ? 0x800 : 0x80;
        code_ = b & (0x3F >> more_);
        lead_ = b;
        lead_only_ = true;
        state_ = State::utf8;
    } else {
        meta(b);  // cannot start UTF-8
    }
}

void KeyDecoder::utf8_byte(uint8_t b) {
    if ((b & 0xC0) != 0x80) {
        state_ = State::ground;
        if (lead_only_) meta(lead_);
        ground(b);
        return;
    }
    lead_only_ = false;
    code_ = (code_ << 6) | (b & 0x3F);
    if (--more_ > 0) return;
    state_ = State::ground;
    bool valid = code_ >= min_ && code_ <= 0x10FFFF && !(code_ >= 0xD800 && code_ <= 0xDFFF);
    if (valid) character(code_);
}

void KeyDecoder::after_esc(uint8_t b) {
    nparams_ = 0;
    private_ = intermediate_ = overflow_ = false;
    switch (b) {
    case '[': state_ = State::csi; return;
    case 'O': state_ = State::ss3; return;
    case 'P': case ']': case '_': case '^':  // DCS, OSC, APC, PM
        intro_ = b;
        state_ = State::string_start;
        return;
    case ESC_BYTE: emit(key::ESC); return;  // the second ESC starts afresh
    default: break;
    }
    state_ = State::ground;
    if (int a = alt_key(b)) {
        emit(a);
    } else {
        emit(key::ESC);
        ground(b);
    }
}

void KeyDecoder::csi_byte(uint8_t b) {
    if (b >= 0x30 && b <= 0x3F) {
        if (b >= 0x3C) private_ = true;
        if (nparams_ < sizeof params_) params_[nparams_++] = static_cast<char>(b);
        else overflow_ = true;
    } else if (b == '$' && !private_ && !intermediate_) {
        finish_csi(b);  // rxvt's Shift form of the "~" keys
    } else if (b >= 0x20 && b <= 0x2F) {
        intermediate_ = true;
    } else if (b >= 0x40 && b <= 0x7E) {
        finish_csi(b);
    } else {
        state_ = State::ground;  // malformed: drop it, keep the byte
        ground(b);
    }
}

void KeyDecoder::ss3_byte(uint8_t b) {
    if (b >= 0x30 && b <= 0x3F) {
        if (nparams_ < sizeof params_) params_[nparams_++] = static_cast<char>(b);
    } else if (b >= 0x40 && b <= 0x7E) {
        state_ = State::ground;
        if (int k = ss3_key(b)) emit(k);
    } else {
        state_ = State::ground;
        ground(b);
    }
}

// The i-th ';'-separated number of the parameters (sub-parameters after ':'
// ignored), or missing when it is absent or empty.
int KeyDecoder::param(int i, int missing) const {
    size_t p = 0;
    for (int field = 0; field < i; ++field) {
        while (p < nparams_ && params_[p] != ';') ++p;
        if (p == nparams_) return missing;
        ++p;
    }
    if (p == nparams_ || params_[p] < '0' || params_[p] > '9') return missing;
    return read_number(params_, nparams_, p);
}

// Every ';'-separated number of the parameters from byte from on, an empty
// one as 0.
std::vector<int> KeyDecoder::fields(size_t from) const {
    std::vector<int> v;
    size_t p = from;
    while (p < nparams_) {
        v.push_back(read_number(params_, nparams_, p));
        while (p < nparams_ && params_[p] != ';') ++p;  // sub-parameters and stray bytes
        if (p < nparams_) ++p;
    }
    return v;
}

// The terminal's answers among the CSI sequences; false for any other.
bool KeyDecoder::finish_reply(uint8_t f) {
    using Kind = TerminalReply::Kind;
    char marker = nparams_ > 0 ? params_[0] : 0;
    if (intermediate_) return false;
    if (marker == '?' && f == 'c') {
        std::vector<int> v = fields(1);
        if (!v.empty()) v.erase(v.begin());  // the class
        reply({Kind::attributes, std::move(v)});
    } else if (marker == '>' && f == 'c') {
        reply({Kind::secondary, fields(1)});
    } else if (marker == '?' && f == 'S') {
        reply({Kind::graphics, fields(1)});
    } else if (!private_ && f == 't' && (param(0, 0) == 6 || param(0, 0) == 8)) {
        std::vector<int> v = fields(0);
        if (v.size() != 3) return true;
        if (v[0] == 6) reply({Kind::cell_size, {TerminalReply::cell_pixels(v[1]), TerminalReply::cell_pixels(v[2])}});
        else reply({Kind::text_area, {v[1], v[2]}});
    } else {
        return false;
    }
    return true;
}

void KeyDecoder::finish_csi(uint8_t f) {
    state_ = State::ground;
    if (finish_reply(f)) return;
    if (overflow_ || nparams_ > KEY_PARAMS || private_ || intermediate_) return;  // replies and mouse reports
    if (nparams_ == 0 && f == '[') {
        state_ = State::linux_fkey;
        return;
    }
    if (nparams_ == 0 && f == 'M') {
        state_ = State::x10_mouse;
        skip_ = 3;
        return;
    }
    // A character beyond ASCII given by its code point, the private use area
    // (kitty's own keys) aside.
    int code = f == 'u' ? param(0, 0) : f == '~' && param(0, 0) == 27 ? param(2, 0) : 0;
    if (code >= 0x80) {
        if ((code < 0xE000 || code > 0xF8FF) && code <= 0x10FFFF) character(static_cast<char32_t>(code));
        return;
    }
    int k = 0;
    switch (f) {
    case 'A': case 'a': k = key::UP; break;  // lower case: rxvt with Shift
    case 'B': case 'b': k = key::DOWN; break;
    case 'C': case 'c': k = key::RIGHT; break;
    case 'D': case 'd': k = key::LEFT; break;
    case 'H': k = key::HOME; break;
    case 'F': k = key::END; break;
    case 'Z': k = key::SHIFT_TAB; break;
    case 'P': case 'Q': case 'R': case 'S':
        // "CSI 1;mod P": F1..F4 with modifiers; other first numbers are replies
        if (param(0, 1) == 1) k = key::F1 + ((f - 'P') << 8);
        break;
    case '~':
        k = param(0, 0) == 27 ? text_key(param(2, 0), param(1, 1)) : tilde_key(param(0, 0));
        break;
    case '^': case '@': case '$': k = tilde_key(param(0, 0)); break;
    case 'u': k = text_key(param(0, 0), param(1, 1)); break;
    default: break;
    }
    if (k) emit(k);
}

}  // namespace platform
