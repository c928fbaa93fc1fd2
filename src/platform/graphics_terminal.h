// Showing a framebuffer on a terminal: the best the terminal offers, found
// at start without blocking. Kitty's graphics protocol or sixel where the
// terminal says it has them, else Unicode half blocks (two dots a cell, the
// colours averaged over each dot's area), else nothing (the caller shows its
// text title). The encoders and the detection rules are pure; only
// probe_graphics and start_terminal_graphics touch the terminal.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colorenc.h"
#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/keydecoder.h"

namespace platform {

enum class GraphicsKind { none, halfblock, sixel, kitty };

// What the terminal said about itself.
struct GraphicsReplies {
    bool da1 = false;          // answered the primary device attributes
    bool da1_sixel = false;    // ... listing sixel graphics (4)
    bool sixel_geometry = false;  // XTSMGRAPHICS answered with success
    bool kitty = false;        // the kitty graphics query answered OK
    int cell_w = 0, cell_h = 0;   // pixels of a cell, 0 when not told
};

// Takes a reply of the probe's queries into r; false for any other.
bool take_graphics_reply(const TerminalReply& reply, GraphicsReplies& r);

// The way to show graphics: none in monochrome; kitty or sixel when the
// replies (or, for sixel, TERM naming a terminal known to have it) say so;
// half blocks where the locale is UTF-8; else none.
GraphicsKind choose_graphics(const GraphicsReplies& r, ColorMode mode, const char* term, bool utf8);

// Turns framebuffer states into terminal bytes.
class GraphicsEncoder {
public:
    virtual ~GraphicsEncoder() = default;
    // The bytes that bring the terminal to fb, empty when nothing is due;
    // now_ms paces the image encoders. Valid until the next call.
    virtual const std::string& update(const Framebuffer& fb, uint64_t now_ms) = 0;
    // The terminal's contents are unknown: the next update paints it all.
    virtual void invalidate() = 0;
    // The bytes that take the graphics away again.
    virtual std::string leave() const { return {}; }
    // From now on the framebuffer's live entry is shown through the
    // terminal's palette entry of that colour, so that setting the entry
    // animates it; false where this encoder cannot (images).
    virtual bool show_live_by_palette() { return false; }
};

// Half blocks over the 80x25 screen: 80 x 50 dots, the framebuffer's live
// palette entry shown at rest (a terminal without a palette of ours to
// change has no cheap way to follow it), or, once asked, its dots of that
// entry alone in the terminal's own colour of that number, which the caller
// sets. The first frame paints
// every cell; later ones send only the cells whose colours changed, at most
// frame_limit bytes a frame (the rest follows in the next frames). The
// framebuffer's text lines, which no two dots a cell could show, are written
// as characters on the cells under them, on their background colour.
class HalfBlockEncoder final : public GraphicsEncoder {
public:
    explicit HalfBlockEncoder(ColorMode mode, size_t frame_limit = 8192);
    const std::string& update(const Framebuffer& fb, uint64_t now_ms) override;
    void invalidate() override { valid_ = false; }
    bool show_live_by_palette() override;

    static constexpr int COLS = 80, ROWS = 25;
    // A dot's colour as the mode shows it: 0xRRGGBB in truecolor, else the
    // colour number.
    uint32_t dot(int x, int y) const { return dots_[static_cast<size_t>(y * COLS + x)]; }

private:
    // A cell given to a text line: its CP437 character (0: none) and colours,
    // as palette indices and then as the mode shows them.
    struct Letter {
        uint8_t ch = 0, fg_index = 0, bg_index = 0;
        uint32_t fg = 0, bg = 0;
        bool operator==(const Letter&) const = default;
    };

    void count(const Framebuffer& fb);
    void place_letters(const Framebuffer& fb);
    uint32_t shown_colour(Rgb c) const;
    uint32_t palette_colour(int dos) const;
    void colour_dots(const Framebuffer& fb);
    void move_to(int row, int col);
    void put_cell(int row, int col, uint32_t top, uint32_t bottom);
    void put_letter(int row, int col, const Letter& l);
    void set_pen(bool fg, uint32_t c);

    ColorMode mode_;
    size_t limit_;
    std::vector<uint16_t> counts_;  // pixels of each palette index in each dot
    std::vector<uint32_t> dots_;    // 80 x 50
    std::vector<uint32_t> shown_;   // what the terminal shows, 80 x 50
    std::vector<Letter> letters_, shown_letters_;  // 80 x 25
    uint64_t counted_version_ = ~0ull;
    uint64_t counted_palette_ = 0;
    std::array<Rgb, 16> coloured_{};  // the palette the dots were coloured in
    bool valid_ = false;
    bool live_by_palette_ = false;
    int resume_row_ = 0;
    int64_t fg_ = -1, bg_ = -1;
    int at_row_ = -1, at_col_ = -1;
    std::string out_;
};

// One image of the whole screen per change, at most ten a second; where
// only the palette changed, at most one and a half.
class ImageEncoder final : public GraphicsEncoder {
public:
    // cell_w x cell_h pixels a cell (sixel needs them; kitty scales itself).
    ImageEncoder(GraphicsKind kind, int cell_w, int cell_h);
    const std::string& update(const Framebuffer& fb, uint64_t now_ms) override;
    void invalidate() override { shown_version_ = ~0ull; }
    std::string leave() const override;

private:
    GraphicsKind kind_;
    int cell_w_, cell_h_;
    uint64_t shown_version_ = ~0ull, shown_pixels_ = ~0ull;
    uint64_t last_ms_ = 0;
    std::string out_;
};

// The framebuffer at width x height as palette indices: where an image pixel
// covers several of the frame's, the palette colour nearest their average,
// so that thin strokes show (in a paler colour) rather than drop out.
std::vector<uint8_t> scaled_image(const Framebuffer& fb, int width, int height);

// The encoders' image formats, for the tests.
std::string sixel_image(const Framebuffer& fb, int width, int height);
std::string kitty_image(const Framebuffer& fb, int cols, int rows);
// A zlib stream of data (deflate with fixed codes and run matches).
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data, size_t stride);
std::string base64(const std::vector<uint8_t>& data);

// What to ask the terminal, by TERM and the TMUX and STY of a multiplexer:
// the kitty query, XTSMGRAPHICS and the cell size, and last the primary
// device attributes, which every terminal answers. A multiplexer passes on
// none but the last: tmux and GNU screen take the kitty query for a window
// title and keep it shown.
std::string graphics_query(const char* term, const char* tmux, const char* sty);

// What to do with a reply the probe has no use for.
using ReplyHandler = std::function<void(const TerminalReply&)>;

// Asks the terminal (in, out) what it can show (query), waiting at most
// timeout_ms for the answers, which end with the primary device
// attributes. All input goes through decoder: keys typed meanwhile stay
// there, in their order and with their times; other replies go to others.
// An answer that comes after the wait is a reply for decoder all the same.
GraphicsReplies probe_graphics(int in, int out, std::string_view query, int timeout_ms, KeyDecoder& decoder,
                               const ReplyHandler& others);

// The encoder for this terminal, or null when it can show no graphics;
// utf8 tells whether the locale's character set is UTF-8.
std::unique_ptr<GraphicsEncoder> start_terminal_graphics(int in, int out, ColorMode mode, bool utf8,
                                                         KeyDecoder& decoder, const ReplyHandler& others);

}  // namespace platform
