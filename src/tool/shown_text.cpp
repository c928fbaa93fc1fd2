#include "tool/shown_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace tool {

namespace {

constexpr char32_t NONE = 0xFFFFFFFF;  // no character: the bytes are shown escaped

// One UTF-8 sequence at s[i], strictly: no overlong forms, no surrogates,
// nothing past U+10FFFF. NONE for a bad one, i then past its first byte.
char32_t utf8_at(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (!extra) return NONE;
    char32_t u = b & (0x3F >> extra);
    const size_t start = i;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            i = start;
            return NONE;
        }
        u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    const bool overlong = (extra == 2 && u < 0x800) || (extra == 3 && u < 0x10000);
    if (overlong || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
        i = start;
        return NONE;
    }
    return u;
}

char32_t decode(std::string_view s, size_t& i, Encoding from) {
    if (from == Encoding::utf8) return utf8_at(s, i);
    auto b = static_cast<unsigned char>(s[i++]);
    switch (from) {
    case Encoding::cp437: return b < 0x80 ? b : cp437::to_unicode[b];
    case Encoding::latin1: return b;
    default: return b < 0x80 ? b : NONE;
    }
}

bool control(char32_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }

// u in the encoding to; false when it has no such character.
bool encode(char32_t u, Encoding to, std::string& out) {
    switch (to) {
    case Encoding::utf8:
        if (u < 0x10000) {
            const cp437::Utf8 e = cp437::to_utf8(u);
            out.append(e.bytes, e.len);
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
        return true;
    case Encoding::cp437: {
        int b = cp437::from_unicode(u);
        if (b < 0) return false;
        out += static_cast<char>(b);
        return true;
    }
    case Encoding::latin1:
        if (u > 0xFF) return false;
        out += static_cast<char>(u);
        return true;
    default:
        if (u > 0x7F) return false;
        out += static_cast<char>(u);
        return true;
    }
}

void escape(std::string_view bytes, std::string& out) {
    for (char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        out += hex;
    }
}

}  // namespace

Encoding encoding_of(platform::Charset cs) {
    switch (cs) {
    case platform::Charset::utf8: return Encoding::utf8;
    case platform::Charset::latin1: return Encoding::latin1;
    default: return Encoding::ascii;
    }
}

std::string shown_text(std::string_view text, Encoding from, Encoding to, size_t max) {
    std::string out;
    size_t i = 0, shown = 0;
    for (; i < text.size() && shown < max; ++shown) {
        const size_t start = i;
        char32_t u = decode(text, i, from);
        // CP437's bytes below a blank and DEL are controls in text,
        // whatever glyphs the screen has for them.
        if (from == Encoding::cp437 && is_control(text[start])) u = static_cast<unsigned char>(text[start]);
        if (u == NONE || control(u) || !encode(u, to, out)) escape(text.substr(start, i - start), out);
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string without_controls(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (is_control(c)) c = ' ';
    return out;
}

}  // namespace tool
