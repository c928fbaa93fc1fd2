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

// The cells of the program's cell cursor (row and column 0-based, row -1:
// none) and the attribute it was painted in. A monochrome scheme may give the
// bar and the cells around it one attribute; the front end shows those of
// these cells that still hold it (not a window opened over them) marked.
struct Bar {
    int row = -1, col = 0, len = 0;
    int attr = -1;
    bool operator==(const Bar&) const = default;
};
extern Bar video_bar;

// How the 25-line screen fits a terminal of 24 lines. The text of the notice
// (from notice_col to the end of notice_row, 1-based; 0: none) goes to the
// window title; the row spare is left out when it is blank without the
// notice, else the row fallback.
struct ShortScreen {
    int notice_row = 0, notice_col = 0;
    int spare = SCREEN_ROWS, fallback = SCREEN_ROWS;
};
extern ShortScreen short_screen;

// Puts every cell back to a blank in light grey on black.
void video_clear(uint8_t attr = 0x07);

}  // namespace platform
