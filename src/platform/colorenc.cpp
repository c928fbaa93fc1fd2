#include "platform/colorenc.h"

namespace platform {

namespace {

// ANSI colour numbers run red-green-blue where DOS runs blue-green-red.
int ansi_base(int dos) { return ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2); }

constexpr int cube_level[6] = {0, 95, 135, 175, 215, 255};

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

void add_rgb(std::string& s, int layer, Rgb c) {
    add(s, layer);
    add(s, 2);
    add(s, c.r);
    add(s, c.g);
    add(s, c.b);
}

void mono(std::string& s, int fg, int bg, bool bar = false) {
    bool reverse = ((bg & 7) == 7 && (fg & 7) == 0) != bar;
    if (fg & 8) add(s, 1);
    if (!reverse && (fg & 7) == 1) add(s, 4);
    if (reverse) add(s, 7);
}

}  // namespace

std::string cga_palette_osc() {
    static const char hex[] = "0123456789abcdef";
    std::string s;
    auto two = [&](uint8_t v) {
        s += hex[v >> 4];
        s += hex[v & 15];
    };
    for (int ansi = 0; ansi < 16; ++ansi) {
        int dos = (ansi & 8) | ansi_base(ansi & 7);  // the swap of red and blue is its own inverse
        const Rgb& c = dos_palette[static_cast<size_t>(dos)];
        s += "\x1b]4;" + std::to_string(ansi) + ";rgb:";
        two(c.r);
        s += '/';
        two(c.g);
        s += '/';
        two(c.b);
        s += '\x07';
    }
    return s;
}

int xterm256_index(Rgb c) {
    int best = 16;
    long best_d = -1;
    for (int i = 16; i < 256; ++i) {
        Rgb p = xterm256_rgb(i);
        long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

std::string sgr_bar(uint8_t attr, ColorMode mode) {
    if (mode != ColorMode::mono) return sgr(attr, mode);
    std::string s = "\x1b[0";
    mono(s, attr & 0x0F, attr >> 4, true);
    return s + 'm';
}

bool hides_text(uint8_t attr, ColorMode mode) { return mode == ColorMode::mono && (attr & 0x77) == 0; }

std::string sgr(uint8_t attr, ColorMode mode) {
    int fg = attr & 0x0F, bg = attr >> 4;
    std::string s = "\x1b[0";
    switch (mode) {
    case ColorMode::truecolor:
        add_rgb(s, 38, dos_palette[static_cast<size_t>(fg)]);
        add_rgb(s, 48, dos_palette[static_cast<size_t>(bg)]);
        break;
    case ColorMode::xterm256:
        add(s, 38);
        add(s, 5);
        add(s, xterm256_index(dos_palette[static_cast<size_t>(fg)]));
        add(s, 48);
        add(s, 5);
        add(s, xterm256_index(dos_palette[static_cast<size_t>(bg)]));
        break;
    case ColorMode::ansi16:
        add(s, ((fg & 8) ? 90 : 30) + ansi_base(fg));
        add(s, ((bg & 8) ? 100 : 40) + ansi_base(bg));
        break;
    case ColorMode::ansi8:
        if (fg & 8) add(s, 1);  // bold stands in for the bright half
        add(s, 30 + ansi_base(fg));
        add(s, 40 + ansi_base(bg));
        break;
    case ColorMode::mono: mono(s, fg, bg); break;
    }
    s += 'm';
    return s;
}

}  // namespace platform
