// The SGR sequences that show a DOS text attribute (high nibble background,
// low nibble foreground, bit 7 a bright background rather than blink) in each
// colour mode of the terminal.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/frontend.h"

namespace platform {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The CGA/VGA text palette in DOS colour order.
inline constexpr std::array<Rgb, 16> dos_palette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// What an SGR for an attribute sets, part by part, so that going from one
// attribute to another can send only what differs.
struct SgrParts {
    enum : uint8_t { bold = 1, underline = 2, reverse = 4 };
    uint8_t flags = 0;
    std::string fg, bg;  // parameters ("38;2;0;0;170"), empty where the mode sets none
    bool operator==(const SgrParts&) const = default;
};

// The parts of attr in this mode; bar: a cell of the cell cursor (sgr_bar).
SgrParts sgr_parts(uint8_t attr, ColorMode mode, bool bar = false);

// The complete SGR for attr, "ESC [ 0 ; ... m": it starts with a reset, so
// it never depends on what was set before.
std::string sgr(uint8_t attr, ColorMode mode);
std::string sgr_full(const SgrParts& p);

// Appends the shortest SGR going from `from` to `to`: the parts that differ,
// or the complete one where a flag must go off (SGR 22/24/27 are not in
// every terminal; a reset is).
void add_sgr_change(std::string& out, const SgrParts& from, const SgrParts& to);

// The SGR for a cell of the cell cursor. In monochrome it is sgr with
// reverse video turned over, so the bar differs from cells of its attribute;
// in colour the attribute shows the bar already.
std::string sgr_bar(uint8_t attr, ColorMode mode);

// Whether attr shows no character in this mode (the monochrome adapter's
// black on black); such cells are written as blanks.
bool hides_text(uint8_t attr, ColorMode mode);

// OSC 4 sequences that set the terminal's 16 colours to dos_palette, in the
// places the 16- and 8-colour modes use for each DOS colour.
std::string cga_palette_osc();
// The OSC 4 that sets the terminal's entry for text colour dos (0..15) to c.
std::string palette_entry_osc(int dos, Rgb c);

// The query of the terminal's 16 colours, one OSC 4 for each: a terminal
// that knows some answers those.
std::string palette_query_osc();

// What puts the terminal's 16 colours back: each entry it told (as the
// terminal wrote it, "rgb:..."; empty where it told nothing) set to that, the
// others reset by index, as some terminals take no bare OSC 104.
std::string palette_restore_osc(const std::array<std::string, 16>& told);
// The OSC 4 that sets the terminal's entry back to the colour it told.
std::string palette_told_osc(int entry, const std::string& told);

// The ANSI number (0..7) of a DOS colour's low three bits: ANSI runs
// red-green-blue where DOS runs blue-green-red.
int ansi_base(int dos);

// The index from..to whose colour (by at) is nearest to c, the first of
// equals; by squared distance in RGB.
int nearest_index(Rgb c, int from, int to, Rgb (*at)(int));
// The DOS colour i (0..15).
Rgb dos_rgb(int i);

// The nearest colour of the xterm 6x6x6 cube and grey ramp (16..255); the
// system colours 0..15 are skipped because themes remap them.
int xterm256_index(Rgb c);

}  // namespace platform
