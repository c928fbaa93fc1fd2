// Brings the terminal from the frame it shows to the frame in video: only the
// changed runs, an SGR of what differs where the attribute changes, runs of
// one glyph and of blanks shortened where the terminal can, CP437 shown
// through what the terminal's character set has (UTF-8, or DEC line graphics
// with Latin-1 or ASCII), the cursor placed last. The 80x25 screen sits at
// the top left; a full repaint clears whatever lies beyond it. On a terminal
// of 24 lines one row is left out and the notice goes to the window title,
// as short_screen says. Pure: bytes out, no I/O.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/charset.h"
#include "platform/colorenc.h"
#include "platform/frontend.h"
#include "platform/video.h"

namespace platform {

// What the terminal is known to do beyond ECMA-48's basics; each is used
// only when set, and all are off for a terminal not recognised.
struct PresenterCaps {
    bool rep = false;  // REP, CSI n b: the last glyph again n times
    bool ech = false;  // ECH, CSI n X: n blanks erased without moving
    bool bce = false;  // erased cells take the current background
    bool rep_wide = false;  // REP also after a glyph of more than one byte (tmux 3.3 repeats only one byte)
    // A window title set can be put back (CSI 22 t / 23 t); GNU screen has
    // no such stack, and a title set there would stay after the program.
    bool title_stack = true;
};

class Presenter {
public:
    explicit Presenter(ColorMode mode, Charset cs = Charset::utf8, PresenterCaps caps = {});

    // The bytes for this frame, to be written at once; empty when the
    // terminal already shows it. Valid until the next call.
    const std::string& update(const Screen& screen, const Cursor& cursor);

    // The terminal's contents are unknown (start, resize, resume): the next
    // update clears it and paints every cell.
    void invalidate() { valid_ = false; }

    // The terminal's size: 25 lines or more show the whole screen, 24 the
    // short one; at exactly 80 columns a line may be erased to its end.
    void set_size(int cols, int rows);
    // A line of text shown over the terminal's bottom line until cleared.
    void set_note(const std::string& text) { note_ = text; }
    void clear_note() { note_.clear(); }
    // Whether a window title has been sent (and wants putting back at exit).
    bool title_sent() const { return !title_shown_.empty(); }

    // Columns lo to hi - 1 of a row, none when lo >= hi.
    struct Cols {
        int lo = 0, hi = 0;
        bool empty() const { return lo >= hi; }
        Cols with(Cols o) const { return empty() ? o : o.empty() ? *this : Cols{std::min(lo, o.lo), std::max(hi, o.hi)}; }
    };

private:
    struct Glyph {
        char bytes[4];
        uint8_t len;
        bool dec;  // a DEC Special Graphics byte
    };
    // What one terminal cell shows: a character and a pen (the attribute,
    // plus 256 for a cell of the bar).
    struct Out {
        uint8_t ch = ' ';
        uint16_t pen = 7;
        bool operator==(const Out&) const = default;
    };
    using Frame = Out[SCREEN_ROWS][SCREEN_COLS];

    void compose(const Screen& screen, const Cursor& cursor);
    void compose_row(const Screen& screen, int v, int r, int notice_col, Cols cols = {0, SCREEN_COLS});
    void place_cursor(const Cursor& cursor, int r);
    void compose_changes(const Screen& screen, const Cursor& cursor, Cols (&changed)[SCREEN_ROWS]);
    void move_to(int row, int col, const Out* line);
    void put(const Out& c);
    void pen_to(int pen);
    int put_run(int row, const Out* line, Out* old, int c, int last, bool full);
    int dominant_ground() const;
    bool blank(const Out& c) const;
    // Whether two cells look the same: a NUL, a space and hidden text are
    // all blanks. A blank keeps its pen's foreground, which a block cursor
    // over it shows.
    bool alike(const Out& a, const Out& b) const { return a == b || (a.pen == b.pen && blank(a) && blank(b)); }
    void charset_to(bool dec);
    const Glyph& glyph(const Out& c) const;

    Charset charset_;
    PresenterCaps caps_;
    bool mono_;  // the bar is marked by reverse video
    std::array<SgrParts, 512> parts_;
    std::array<bool, 512> hidden_{};
    std::array<bool, 512> erasable_{};  // ECH and EL show this pen's blank
    std::array<Glyph, 256> glyphs_{};

    int rows_ = SCREEN_ROWS;  // terminal lines in use
    int cols_ = 0;            // terminal columns, 0 unknown
    int term_rows_ = 0;       // terminal lines
    std::string note_;
    Frame frame_{};           // what should be shown, terminal rows
    Cursor cursor_{};         // where, in terminal rows
    std::string title_, title_shown_;

    Frame shown_{};
    // What the last frame was composed from: rows with the same cells, bar
    // and note need neither composing nor comparing again.
    Screen composed_cells_{};
    Bar bar_composed_{};
    std::string note_composed_;
    bool composed_ = false;
    bool erased_[SCREEN_ROWS][SCREEN_COLS]{};  // shown by an erase (ED, EL, ECH), not written
    bool cursor_on_ = false;
    bool valid_ = false;
    bool dec_on_ = false;
    int pen_ = -1;                     // pen in effect, -1 unknown or just reset
    const SgrParts* sgr_on_ = nullptr;  // what SGR has set, null unknown
    int at_row_ = -1, at_col_ = -1;  // terminal cursor, -1 unknown
    std::string out_;
};

// A screen telling the user to enlarge a terminal of cols x rows, with how,
// the message wrapped and centred to fit whatever room there is.
std::string too_small_screen(int cols, int rows);

}  // namespace platform
