// Brings the terminal from the frame it shows to the frame in video: only the
// changed runs, a complete SGR where the attribute changes, CP437 shown as
// UTF-8, the cursor placed last. The 80x25 screen sits at the top left; a
// full repaint clears whatever lies beyond it. Pure: bytes out, no I/O.
#pragma once
#include <array>
#include <string>

#include "platform/frontend.h"
#include "platform/video.h"

namespace platform {

class Presenter {
public:
    explicit Presenter(ColorMode mode);

    // The bytes for this frame, to be written at once; empty when the
    // terminal already shows it. Valid until the next call.
    const std::string& update(const Screen& screen, const Cursor& cursor);

    // The terminal's contents are unknown (start, resize, resume): the next
    // update clears it and paints every cell.
    void invalidate() { valid_ = false; }

private:
    struct Glyph {
        char bytes[4];
        size_t len;
    };

    void move_to(int row, int col, const Cell* line);
    void put(const Cell& c);
    const Glyph& glyph(const Cell& c) const;

    std::array<std::string, 256> sgr_;
    std::array<bool, 256> hidden_{};
    std::array<Glyph, 256> glyphs_{};

    Screen shown_{};
    bool cursor_on_ = false;
    bool valid_ = false;
    int pen_ = -1;                 // attribute in effect, -1 unknown
    int at_row_ = -1, at_col_ = -1;  // terminal cursor, -1 unknown
    std::string out_;
};

// A screen telling the user to enlarge a terminal of cols x rows, the message
// wrapped and centred to fit whatever room there is.
std::string too_small_screen(int cols, int rows);

}  // namespace platform
