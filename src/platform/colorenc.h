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
};

// The CGA/VGA text palette in DOS colour order.
inline constexpr std::array<Rgb, 16> dos_palette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The complete SGR for attr, "ESC [ 0 ; ... m": it starts with a reset, so
// it never depends on what was set before.
std::string sgr(uint8_t attr, ColorMode mode);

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

// The nearest colour of the xterm 6x6x6 cube and grey ramp (16..255); the
// system colours 0..15 are skipped because themes remap them.
int xterm256_index(Rgb c);

}  // namespace platform
