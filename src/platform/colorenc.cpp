/*
 * Builds the escape sequences that carry DOS text attributes and the DOS palette to a terminal; it
 * returns or appends strings and sends nothing itself. sgr_parts splits an attribute into flags
 * and colour parameters for the colour mode, sgr_full joins them into a complete sequence, and
 * add_sgr_change writes only the difference between two sets of parts. The OSC functions set,
 * query and restore the terminal's 16 palette entries. Both halves rely on ansi_base to pass
 * between DOS and ANSI colour order.
 */
#include "platform/colorenc.h"

#include <array>

namespace platform {

namespace {

constexpr int cube_level[6] = {0, 95, 135, 175, 215, 255};

// Takes 16..255 only; lower numbers would index outside cube_level. Index 130 becomes 114, whose
// base-6 digits 3, 1, 0 give 175, 95, 0. The grey ramp runs from 8 at 232 to 238 at 255.
Rgb xterm256_rgb(int i) {
    if (i >= 232) {
        auto v = static_cast<uint8_t>(8 + 10 * (i - 232));
        return {v, v, v};
    }
    i -= 16;
    return {static_cast<uint8_t>(cube_level[i / 36]), static_cast<uint8_t>(cube_level[i / 6 % 6]),
            static_cast<uint8_t>(cube_level[i % 6])};
}

void add(std::string& s, int n) {
    s += ';';
    s += std::to_string(n);
}

uint8_t mono_flags(int fg, int bg, bool bar) {
    // Black on light grey is reverse video, with the bright bits ignored, and the bar flips the
    // outcome: 0x70 is reversed normally and plain in the bar, 0x07 the other way round.
    bool reverse = ((bg & 7) == 7 && (fg & 7) == 0) != bar;
    uint8_t f = 0;
    if (fg & 8) f |= SgrParts::bold;
    // Foreground 1 is the monochrome adapter's underline; it is dropped when the cell ends up
    // reversed.
    if (!reverse && (fg & 7) == 1) f |= SgrParts::underline;
    if (reverse) f |= SgrParts::reverse;
    return f;
}

std::string rgb_part(int layer, Rgb c) {
    std::string s = std::to_string(layer) + ";2";
    add(s, c.r);
    add(s, c.g);
    add(s, c.b);
    return s;
}

// The nearest palette colour of each DOS colour, looked up once.
int xterm256_of(int dos) {
    // Built on the first call and kept, since each entry costs a search through 240 colours.
    static const std::array<int, 16> table = [] {
        std::array<int, 16> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = xterm256_index(dos_palette[i]);
        return t;
    }();
    return table[static_cast<size_t>(dos)];
}

void add_flags(std::string& s, uint8_t flags, bool& first) {
    // Indexed by bit number, so the order must follow the SgrParts flags: bold, underline,
    // reverse.
    static const char* const code[] = {"1", "4", "7"};
    for (int b = 0; b < 3; ++b)
        if (flags & (1 << b)) {
            if (!first) s += ';';
            s += code[b];
            first = false;
        }
}

void add_part(std::string& s, const std::string& part, bool& first) {
    if (!first) s += ';';
    s += part;
    first = false;
}

}  // namespace

// The bright bit stays and the low three bits change order: DOS 6 with colour AA5500 goes to entry
// 3 as "4;3;rgb:aa/55/00".
std::string palette_entry_osc(int dos, Rgb c) {
    static const char hex[] = "0123456789abcdef";
    std::string s = "\x1b]4;" + std::to_string((dos & 8) | ansi_base(dos & 7)) + ";rgb:";
    for (uint8_t v : {c.r, c.g, c.b}) {
        if (s.back() != ':') s += '/';
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    s += '\x07';
    return s;
}

std::string cga_palette_osc() {
    std::string s;
    for (int ansi = 0; ansi < 16; ++ansi) {
        int dos = (ansi & 8) | ansi_base(ansi & 7);  // the swap of red and blue is its own inverse
        s += palette_entry_osc(dos, dos_palette[static_cast<size_t>(dos)]);
    }
    return s;
}

std::string palette_query_osc() {
    std::string s;
    for (int i = 0; i < 16; ++i) s += "\x1b]4;" + std::to_string(i) + ";?\x07";
    return s;
}

std::string palette_told_osc(int entry, const std::string& told) {
    return "\x1b]4;" + std::to_string(entry) + ';' + told + '\x07';
}

std::string palette_restore_osc(const std::array<std::string, 16>& told) {
    std::string set, reset;
    for (size_t i = 0; i < told.size(); ++i) {
        if (told[i].empty()) {
            reset += ';' + std::to_string(i);
        } else {
            set += palette_told_osc(static_cast<int>(i), told[i]);
        }
    }
    // The resets are gathered into one OSC 104, so entries 1 and 2 give "104;1;2". With nothing to
    // reset it is left out altogether, because a bare OSC 104 resets the whole palette.
    return (reset.empty() ? "" : "\x1b]104" + reset + '\x07') + set;
}

// Swaps bits 0 and 2 and drops the higher ones, so 1 becomes 4 and callers may pass a full colour
// 0..15.
int ansi_base(int dos) { return ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

int nearest_index(Rgb c, int from, int to, Rgb (*at)(int)) {
    int best = from;
    long best_d = -1;
    for (int i = from; i <= to; ++i) {
        Rgb p = at(i);
        long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        long d = dr * dr + dg * dg + db * db;
        // A negative best_d means nothing has been compared yet; the strict less-than keeps the
        // first of equal distances.
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

Rgb dos_rgb(int i) { return dos_palette[static_cast<size_t>(i)]; }

int xterm256_index(Rgb c) { return nearest_index(c, 16, 255, xterm256_rgb); }

std::string sgr_bar(uint8_t attr, ColorMode mode) { return sgr_full(sgr_parts(attr, mode, mode == ColorMode::mono)); }

// The mask leaves out both bright bits, so 0x08 and 0x80 count as hidden too.
bool hides_text(uint8_t attr, ColorMode mode) { return mode == ColorMode::mono && (attr & 0x77) == 0; }

SgrParts sgr_parts(uint8_t attr, ColorMode mode, bool bar) {
    int fg = attr & 0x0F, bg = attr >> 4;
    SgrParts p;
    switch (mode) {
    case ColorMode::truecolor:
        p.fg = rgb_part(38, dos_palette[static_cast<size_t>(fg)]);
        p.bg = rgb_part(48, dos_palette[static_cast<size_t>(bg)]);
        break;
    case ColorMode::xterm256:
        p.fg = "38;5;" + std::to_string(xterm256_of(fg));
        p.bg = "48;5;" + std::to_string(xterm256_of(bg));
        break;
    case ColorMode::ansi16:
        // Attribute 0x1E has foreground 14, giving 90 + 3 = 93, and background 1, giving 40 + 4 =
        // 44.
        p.fg = std::to_string(((fg & 8) ? 90 : 30) + ansi_base(fg));
        p.bg = std::to_string(((bg & 8) ? 100 : 40) + ansi_base(bg));
        break;
    case ColorMode::ansi8:
        if (fg & 8) p.flags = SgrParts::bold;  // bold stands in for the bright half
        p.fg = std::to_string(30 + ansi_base(fg));
        // The bright background bit has no form here, so backgrounds 0 and 8 look the same.
        p.bg = std::to_string(40 + ansi_base(bg));
        break;
    // fg and bg stay empty in this mode, and sgr_full leaves empty parts out.
    case ColorMode::mono: p.flags = mono_flags(fg, bg, bar); break;
    }
    return p;
}

std::string sgr_full(const SgrParts& p) {
    std::string s = "\x1b[0";
    // The leading 0 is already a parameter, so whatever follows needs a semicolon.
    bool first = false;
    add_flags(s, p.flags, first);
    if (!p.fg.empty()) add_part(s, p.fg, first);
    if (!p.bg.empty()) add_part(s, p.bg, first);
    return s + 'm';
}

std::string sgr(uint8_t attr, ColorMode mode) { return sgr_full(sgr_parts(attr, mode)); }

void add_sgr_change(std::string& out, const SgrParts& from, const SgrParts& to) {
    // The reset in the full sequence clears the colours as well, which is why they are sent again
    // even when unchanged.
    if (from.flags & ~to.flags) {
        out += sgr_full(to);
        return;
    }
    size_t start = out.size();
    out += "\x1b[";
    bool first = true;
    add_flags(out, static_cast<uint8_t>(to.flags & ~from.flags), first);
    if (to.fg != from.fg) add_part(out, to.fg, first);
    if (to.bg != from.bg) add_part(out, to.bg, first);
    // The opening has to be taken back, as "ESC [ m" with no parameters would act as a reset.
    if (first) out.resize(start);  // nothing differs
    else out += 'm';
}

}  // namespace platform
