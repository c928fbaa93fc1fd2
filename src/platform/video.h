// The 80x25 text screen: one CP437 character byte and one attribute byte per
// cell. The toolkit writes cells here directly; the front end shows them.
#pragma once
#include <cstdint>

namespace platform {

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

using Screen = Cell[SCREEN_ROWS][SCREEN_COLS];

// The cell array, indexed [row][col] from 0.
extern Screen video;

// Text cursor as the hardware shows it, 0-based; hidden when off screen.
struct Cursor {
    int col = 0;
    int row = 0;
    bool visible = true;
};
extern Cursor video_cursor;

// Puts every cell back to a blank in light grey on black.
void video_clear(uint8_t attr = 0x07);

}  // namespace platform
