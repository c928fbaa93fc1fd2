/*
 * Turns an indexed-colour framebuffer into the bytes that make a terminal show it, as a kitty
 * image, a sixel image or coloured half-block characters. start_terminal_graphics sends queries,
 * gathers the replies through the key decoder, picks a form and builds its encoder; the caller
 * then passes the framebuffer to update() and writes out what comes back. The half-block encoder
 * keeps a model of the cells, pens and cursor, which holds only if its output arrives whole and in
 * order, with invalidate() called after other output. The image encoder sends whole pictures:
 * scaled_image feeds sixel_image, while zlib_compress and base64 feed kitty_image.
 */
#include "platform/graphics_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/colorenc.h"
#include "platform/cp437.h"
#include "platform/tty.h"

namespace platform {

namespace {

void add_number(std::string& s, long n) { s += std::to_string(n); }

// The nearest of the first n text colours.
int nearest_dos(Rgb c, int n) { return nearest_index(c, 0, n - 1, dos_rgb); }

// "▀", "▄", "█" in UTF-8
constexpr const char UPPER[] = "\xE2\x96\x80", LOWER[] = "\xE2\x96\x84", FULL[] = "\xE2\x96\x88";

}  // namespace

// Called once per reply, in whatever order they come, so r gathers the answers. True means the
// reply was one of the probe's own, even when it reports a failure, so that it is not passed on as
// somebody else's.
bool take_graphics_reply(const TerminalReply& reply, GraphicsReplies& r) {
    const std::vector<int>& n = reply.numbers;
    switch (reply.kind) {
    case TerminalReply::Kind::attributes:
        r.da1 = true;
        r.da1_sixel = std::find(n.begin(), n.end(), 4) != n.end();
        return true;
    case TerminalReply::Kind::graphics:
        // The reply repeats the item asked about (2, the sixel geometry) and then a status, where
        // 0 is success. Another status leaves the flag as it was but still uses up the reply.
        if (n.size() >= 2 && n[0] == 2 && n[1] == 0) r.sixel_geometry = true;
        return true;
    case TerminalReply::Kind::cell_size:
        // The height comes before the width in this reply.
        r.cell_h = n[0];
        r.cell_w = n[1];
        return true;
    case TerminalReply::Kind::kitty:
        r.kitty = r.kitty || reply.ok;
        return true;
    default: return false;
    }
}

GraphicsKind choose_graphics(const GraphicsReplies& r, ColorMode mode, const char* term, bool utf8) {
    // The order of the tests is the order of preference. Monochrome comes first, so it rules out
    // images even on a terminal that answered the kitty query.
    if (mode == ColorMode::mono) return GraphicsKind::none;
    if (r.kitty) return GraphicsKind::kitty;
    // A null TERM becomes an empty name, which matches none of the prefixes. Prefixes let variants
    // through: "foot-extra" counts as foot.
    std::string_view t = term ? term : "";
    bool sixel_term = t.starts_with("mlterm") || t.starts_with("foot") || t.starts_with("yaft");
    if (r.da1_sixel || r.sixel_geometry || sixel_term) return GraphicsKind::sixel;
    return utf8 ? GraphicsKind::halfblock : GraphicsKind::none;
}

// ---- half blocks

HalfBlockEncoder::HalfBlockEncoder(ColorMode mode, size_t frame_limit)
    : mode_(mode), limit_(frame_limit), counts_(COLS * ROWS * 2 * 16), dots_(COLS * ROWS * 2),
      shown_(COLS * ROWS * 2), letters_(COLS * ROWS), shown_letters_(COLS * ROWS) {
    // clear() keeps the capacity, so frames up to 64 KiB are built without allocating again.
    out_.reserve(1 << 16);
}

// How many pixels of each palette index fall in each dot.
void HalfBlockEncoder::count(const Framebuffer& fb) {
    // Pixels map to dots by integer scaling: in a 640 x 350 frame a dot covers 8 x 7 pixels, so
    // pixel (17, 8) falls in dot (2, 1). Each dot has 16 counters in a row, so a pixel value must
    // be below 16 or it would be counted in the next dot.
    std::fill(counts_.begin(), counts_.end(), 0);
    int w = fb.width(), h = fb.height();
    const std::vector<uint8_t>& px = fb.pixels();
    for (int y = 0; y < h; ++y) {
        size_t dy = static_cast<size_t>(y * ROWS * 2 / h);
        for (int x = 0; x < w; ++x) {
            size_t dx = static_cast<size_t>(x * COLS / w);
            ++counts_[(dy * COLS + dx) * 16 + px[static_cast<size_t>(y * w + x)]];
        }
    }
    counted_version_ = fb.pixels_version();
    // No colour has been worked out for the new counts. This value makes update() call colour_dots
    // next, and makes colour_dots do the whole job even if the palette is the same as before.
    counted_palette_ = ~0ull;
    // The letters get only palette indices here; their shown colours stay 0 until colour_dots
    // fills them in, which the line above ensures.
    place_letters(fb);
}

// Each text line on the cell row under its middle, centred on its middle,
// with the cells its strokes span blanked in its background.
void HalfBlockEncoder::place_letters(const Framebuffer& fb) {
    std::fill(letters_.begin(), letters_.end(), Letter{});
    int w = fb.width(), h = fb.height();
    for (const TextLine& t : fb.text_lines()) {
        // With h = 350, a line from 140 to 153 has its middle at 146, and 146 * 25 / 350 gives row
        // 10. Lines whose middle is off the screen are dropped.
        int row = (t.top + t.bottom) / 2 * ROWS / h;
        if (row < 0 || row >= ROWS || t.text.empty()) continue;
        auto fg = static_cast<uint8_t>(t.color & 15), bg = static_cast<uint8_t>(t.background & 15);
        // Characters are wider than the strokes: a line that would run off
        // the screen is moved back onto it.
        int n = std::min(static_cast<int>(t.text.size()), COLS);
        // With w = 640, 11 characters between pixels 300 and 339 have their middle at 319, which
        // is column 39; less 11 / 2 the text starts at column 34 and ends at 44. The strokes span
        // only columns 37 to 42, so the range blanked below is widened to the text.
        int start = std::clamp((t.left + t.right) / 2 * COLS / w - n / 2, 0, COLS - n);
        int from = std::min(t.left * COLS / w, start);
        int to = std::max(t.right * COLS / w, start + n - 1);
        // A line may begin left of the screen or end right of it, so both ends are cut to the row.
        // Where two lines meet in a cell, the later one wins.
        for (int c = std::max(from, 0); c <= to && c < COLS; ++c) {
            int k = c - start;
            char ch = k >= 0 && k < n ? t.text[static_cast<size_t>(k)] : ' ';
            // A space is a letter too: it hides the strokes under it, while ch 0 would mean no
            // letter and let the dots through. Control codes, 0 among them, therefore become
            // spaces. Where char is signed, the upper half of CP437 is negative, and the test for
            // ch >= 0 keeps it.
            letters_[static_cast<size_t>(row * COLS + c)] = Letter{static_cast<uint8_t>(ch < ' ' && ch >= 0 ? ' ' : ch), fg, bg, 0, 0};
        }
    }
}

// The result is a packed colour or a colour number depending on the mode, so two results can be
// compared only within one encoder.
uint32_t HalfBlockEncoder::shown_colour(Rgb c) const {
    switch (mode_) {
    case ColorMode::truecolor: return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    case ColorMode::xterm256: return static_cast<uint32_t>(xterm256_index(c));
    case ColorMode::ansi16: return static_cast<uint32_t>(nearest_dos(c, 16));
    default: return static_cast<uint32_t>(nearest_dos(c, 8));
    }
}

// A dot in the terminal's own colour for text colour dos: in truecolor
// marked above the 24 bits of a colour.
constexpr uint32_t BY_PALETTE = 1u << 24;

bool HalfBlockEncoder::show_live_by_palette() {
    // Only the first call forces the recolouring. The dots that change value then differ from
    // shown_, and the usual comparison in update() sends their cells.
    if (!live_by_palette_) counted_palette_ = ~0ull;  // recoloured at the next update
    live_by_palette_ = true;
    return true;
}

// In 256 colours set_pen prints the number as it is, so the change from DOS to ANSI order has to
// happen here. In the other modes the DOS number is kept and set_pen converts it.
uint32_t HalfBlockEncoder::palette_colour(int dos) const {
    switch (mode_) {
    case ColorMode::truecolor: return BY_PALETTE | static_cast<uint32_t>(dos);
    case ColorMode::xterm256: return static_cast<uint32_t>((dos & 8) | ansi_base(dos & 7));
    default: return static_cast<uint32_t>(dos);
    }
}

// The live entry at rest: following its glow would recolour every cell it
// covers at each step. Shown by the terminal's palette, a dot of that entry
// alone follows it for nothing.
void HalfBlockEncoder::colour_dots(const Framebuffer& fb) {
    std::array<Rgb, 16> pal;
    for (int i = 0; i < 16; ++i) fb.rest_rgb(i, pal[i].r, pal[i].g, pal[i].b);
    // The colours at rest are compared, not the version: a glowing live entry raises the version
    // at each step but leaves these alike, and the dots can stay.
    const bool same = counted_palette_ != ~0ull && pal == coloured_;
    // Recorded before the early return, or update() would come back here on each frame until the
    // palette changed again.
    counted_palette_ = fb.palette_version();
    if (same) return;  // only the live entry changed
    coloured_ = pal;
    // With 8 colours the terminal has no entry of its own for numbers 8 to 15, so such a live
    // entry is averaged like the rest. A negative value means no dot is shown by the palette.
    const int live = live_by_palette_ && fb.live_entry() < (mode_ == ColorMode::ansi8 ? 8 : 16) ? fb.live_entry() : -1;
    for (size_t d = 0; d < dots_.size(); ++d) {
        const uint16_t* c = &counts_[d * 16];
        unsigned long n = 0, r = 0, g = 0, b = 0;
        for (int i = 0; i < 16; ++i) {
            n += c[i];
            r += c[i] * pal[i].r;
            g += c[i] * pal[i].g;
            b += c[i] * pal[i].b;
        }
        // A frame smaller than the dot grid leaves some dots without pixels. They come out black
        // instead of dividing by zero, and with n at 1 they cannot pass for dots of the live entry
        // alone.
        if (n == 0) n = 1;
        // Adding n / 2 rounds to the nearest: 28 pixels of 255 and 28 of 0 give (7140 + 28) / 56 =
        // 128, where plain division would give 127.
        Rgb avg{static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                static_cast<uint8_t>((b + n / 2) / n)};
        // A dot that mixes the live entry with others has no single terminal entry to follow, so
        // it gets the average at rest.
        dots_[d] = live >= 0 && c[live] == n ? palette_colour(live) : shown_colour(avg);
    }
    // Letters take the colours at rest even for the live entry, so text does not follow the
    // terminal's palette.
    for (Letter& l : letters_) {
        if (!l.ch) continue;
        l.fg = shown_colour(pal[l.fg_index]);
        l.bg = shown_colour(pal[l.bg_index]);
    }
}

void HalfBlockEncoder::set_pen(bool fg, uint32_t c) {
    // The pens are wider than a colour so that -1, for unknown, equals no colour and the first use
    // after a full repaint is always sent.
    if ((fg ? fg_ : bg_) == static_cast<int64_t>(c)) return;
    (fg ? fg_ : bg_) = c;
    out_ += "\x1b[";
    if (mode_ == ColorMode::truecolor && !(c & BY_PALETTE)) {
        out_ += fg ? "38;2;" : "48;2;";
        add_number(out_, c >> 16);
        out_ += ';';
        add_number(out_, (c >> 8) & 0xFF);
        out_ += ';';
        add_number(out_, c & 0xFF);
    } else if (mode_ == ColorMode::xterm256) {
        out_ += fg ? "38;5;" : "48;5;";
        add_number(out_, c);
    } else {
        // Also reached in truecolor for a marked dot: the mark is taken off and a plain colour
        // code sent, so that the terminal looks the colour up in its own palette. Bit 3 selects
        // the bright range, 90 or 100 in place of 30 or 40.
        c &= ~BY_PALETTE;
        add_number(out_, (fg ? ((c & 8) ? 90 : 30) : ((c & 8) ? 100 : 40)) + ansi_base(static_cast<int>(c)));
    }
    out_ += 'm';
}

// Brings the cursor to a cell that is about to be written, and records where it will be
// afterwards. The caller must therefore print exactly one character next.
void HalfBlockEncoder::move_to(int row, int col) {
    if (at_row_ != row || at_col_ != col) {
        out_ += "\x1b[";
        // Within a row a step to the right is shorter than a full position: after column 10 is
        // written the cursor is at 11, and a change at column 15 needs only a move by 4. Full
        // positions count from 1.
        if (at_row_ == row && at_col_ < col) {
            add_number(out_, col - at_col_);
            out_ += 'C';
        } else {
            add_number(out_, row + 1);
            out_ += ';';
            add_number(out_, col + 1);
            out_ += 'H';
        }
    }
    at_row_ = row;
    at_col_ = col + 1;
    // Terminals differ on whether the cursor waits at the margin or wraps. As -1 matches no row,
    // the next cell gets a full position.
    if (at_col_ >= COLS) at_row_ = at_col_ = -1;  // where the cursor goes now varies
}

void HalfBlockEncoder::put_letter(int row, int col, const Letter& l) {
    move_to(row, col);
    set_pen(true, l.fg);
    set_pen(false, l.bg);
    const cp437::Utf8& u = cp437::utf8[l.ch];
    out_.append(u.bytes, u.len);
}

// One cell, choosing the glyph that needs the fewest pen changes.
void HalfBlockEncoder::put_cell(int row, int col, uint32_t top, uint32_t bottom) {
    move_to(row, col);
    auto is = [](int64_t pen, uint32_t c) { return pen == static_cast<int64_t>(c); };
    if (top == bottom) {
        // One colour can fill the cell with the text pen (a full block) or the background pen (a
        // space). If the text pen has it already, no pen changes; otherwise only the background
        // pen may need to.
        if (is(fg_, top)) {
            out_ += FULL;
        } else {
            set_pen(false, top);
            out_ += ' ';
        }
    } else if (is(fg_, top) + is(bg_, bottom) >= is(fg_, bottom) + is(bg_, top)) {
        set_pen(true, top);
        set_pen(false, bottom);
        out_ += UPPER;
    } else {
        // With text pen 7 and background 1, a cell of 1 over 7 matches neither pen as an upper
        // block but both as a lower one, so only the glyph is sent. Ties go to the upper block.
        set_pen(true, bottom);
        set_pen(false, top);
        out_ += LOWER;
    }
}

const std::string& HalfBlockEncoder::update(const Framebuffer& fb, uint64_t) {
    out_.clear();
    // Pixels before palette: count() resets counted_palette_, so new pixels are coloured in this
    // same call.
    if (fb.pixels_version() != counted_version_) count(fb);
    if (fb.palette_version() != counted_palette_) colour_dots(fb);
    bool full = !valid_;
    if (full) {
        // Resets the attributes, hides the cursor, goes to the top left and clears the screen. The
        // model is then set to match: pens unknown, cursor at the first cell.
        out_ += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
        fg_ = bg_ = -1;
        at_row_ = at_col_ = 0;
        resume_row_ = 0;
    }
    for (int k = 0; k < ROWS; ++k) {
        // Begins at the row where the last frame ran out of room. Starting at the top each time
        // would let a busy upper part keep the lower rows from being sent.
        int r = (resume_row_ + k) % ROWS;
        for (int c = 0; c < COLS; ++c) {
            size_t t = static_cast<size_t>(2 * r * COLS + c), b = t + COLS, cell = static_cast<size_t>(r * COLS + c);
            const Letter& l = letters_[cell];
            if (!full && shown_[t] == dots_[t] && shown_[b] == dots_[b] && shown_letters_[cell] == l) continue;
            // 64 bytes cover the longest cell: 8 for the position, 19 for each of two truecolor
            // pens and 3 for the glyph make 49. A frame_limit under 64 would stop every later
            // frame before its first cell. A full repaint ignores the limit, so it is complete in
            // one call.
            if (!full && out_.size() + 64 > limit_) {
                resume_row_ = r;  // the rest in the next frame
                return out_;
            }
            if (l.ch) put_letter(r, c, l);
            else put_cell(r, c, dots_[t], dots_[b]);
            // Recorded only for cells really written; one left out by the limit still differs and
            // is found again in a later frame.
            shown_[t] = dots_[t];
            shown_[b] = dots_[b];
            shown_letters_[cell] = l;
        }
    }
    valid_ = true;
    return out_;
}

// ---- images

std::vector<uint8_t> scaled_image(const Framebuffer& fb, int width, int height) {
    Rgb pal[16];
    // Uses the current colours, not those at rest, so images do show the live entry's glow.
    for (int i = 0; i < 16; ++i) fb.rgb(i, pal[i].r, pal[i].g, pal[i].b);
    const int W = fb.width(), H = fb.height();
    const std::vector<uint8_t>& px = fb.pixels();
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The source rows from y0 up to, not including, y1. Shrinking 350 rows to 100, row 1
        // covers rows 3 to 6; when enlarging, the range could be empty, so it is kept to at least
        // one row.
        int y0 = y * H / height, y1 = std::max(y0 + 1, (y + 1) * H / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * W / width, x1 = std::max(x0 + 1, (x + 1) * W / width);
            unsigned n = 0, r = 0, g = 0, b = 0;
            int first = px[static_cast<size_t>(y0 * W + x0)];
            bool one = true;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    int c = px[static_cast<size_t>(sy * W + sx)];
                    one = one && c == first;
                    ++n;
                    r += pal[c].r;
                    g += pal[c].g;
                    b += pal[c].b;
                }
            uint8_t& o = out[static_cast<size_t>(y * width + x)];
            // An area of a single index keeps that index, which skips the search and keeps apart
            // two entries that happen to have the same colour.
            if (one) {
                o = static_cast<uint8_t>(first);
                continue;
            }
            Rgb avg{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
            // Nearest by the sum of squared differences; -1 means nothing tried yet, and on a tie
            // the lower index stays.
            long best = -1;
            for (int i = 0; i < 16; ++i) {
                long dr = pal[i].r - avg.r, dg = pal[i].g - avg.g, db = pal[i].b - avg.b;
                long d = dr * dr + dg * dg + db * db;
                if (best < 0 || d < best) {
                    best = d;
                    o = static_cast<uint8_t>(i);
                }
            }
        }
    }
    return out;
}

std::string sixel_image(const Framebuffer& fb, int width, int height) {
    std::string s = "\x1bP0;1;0q\"1;1;";
    add_number(s, width);
    s += ';';
    add_number(s, height);
    for (int i = 0; i < 16; ++i) {
        const Rgb6& p = fb.palette()[static_cast<size_t>(i)];
        s += '#';
        add_number(s, i);
        s += ";2;";
        // Sixel colours are percentages, while the palette has 0 to 63: 42 becomes 66, and 63
        // becomes 100.
        add_number(s, p.r * 100 / 63);
        s += ';';
        add_number(s, p.g * 100 / 63);
        s += ';';
        add_number(s, p.b * 100 / 63);
    }
    const std::vector<uint8_t> image = scaled_image(fb, width, height);
    std::vector<uint8_t> band(static_cast<size_t>(width) * 6);
    for (int y0 = 0; y0 < height; y0 += 6) {
        bool used[16] = {};
        for (int k = 0; k < 6; ++k) {
            for (int x = 0; x < width; ++x) {
                // The last band may reach past the image. Its extra rows get 0xFF, which equals no
                // colour, so their bits stay clear.
                uint8_t c = y0 + k < height ? image[static_cast<size_t>((y0 + k) * width + x)] : 0xFF;
                band[static_cast<size_t>(k * width + x)] = c;
                if (c < 16) used[c] = true;
            }
        }
        // A band is drawn once for each colour in it, each pass setting only its own pixels; '$'
        // goes back to the start of the band and '-' goes on to the next.
        for (int c = 0; c < 16; ++c) {
            if (!used[c]) continue;
            s += '#';
            add_number(s, c);
            // No sixel character is 0, so the first column always starts a new run, and run at 0
            // keeps it from flushing an empty one.
            char run_ch = 0;
            int run = 0;
            auto flush = [&] {
                // A repeat takes at least three characters, such as "!4~", so it saves something
                // only from four on.
                if (run >= 4) {
                    s += '!';
                    add_number(s, run);
                    s += run_ch;
                } else {
                    s.append(static_cast<size_t>(run), run_ch);
                }
            };
            std::string row;
            for (int x = 0; x < width; ++x) {
                int bits = 0;
                for (int k = 0; k < 6; ++k)
                    if (band[static_cast<size_t>(k * width + x)] == c) bits |= 1 << k;
                // The top row is the lowest bit: pixels in rows 0 and 2 give bits 5 and the
                // character 68, 'D'.
                char ch = static_cast<char>(63 + bits);
                if (ch == run_ch) {
                    ++run;
                } else {
                    if (run) flush();
                    run_ch = ch;
                    run = 1;
                }
            }
            if (run_ch != '?') flush();  // empty columns at the end need not be sent
            s += '$';
        }
        s += '-';
    }
    s += "\x1b\\";
    return s;
}

std::string base64(const std::vector<uint8_t>& d) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    s.reserve((d.size() + 2) / 3 * 4);
    for (size_t i = 0; i < d.size(); i += 3) {
        // Three bytes make 24 bits, sent as four groups of six. A single last byte 0x4D gives
        // groups 19 and 16, then padding: "TQ==".
        uint32_t v = static_cast<uint32_t>(d[i]) << 16;
        if (i + 1 < d.size()) v |= static_cast<uint32_t>(d[i + 1]) << 8;
        if (i + 2 < d.size()) v |= d[i + 2];
        s += abc[v >> 18];
        s += abc[(v >> 12) & 63];
        s += i + 1 < d.size() ? abc[(v >> 6) & 63] : '=';
        s += i + 2 < d.size() ? abc[v & 63] : '=';
    }
    return s;
}

namespace {

// Packs bit fields into bytes, the first bits at the low end, as deflate wants. Fewer than 8 bits
// stay in acc between calls, so a field of up to 24 bits fits. The value must have no bits above
// its count, or they would spoil the next field.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t acc = 0;
    int n = 0;
    void bits(uint32_t v, int count) {  // least significant bit first
        acc |= v << n;
        n += count;
        while (n >= 8) {
            out.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            n -= 8;
        }
    }
    void code(uint32_t c, int len) {  // Huffman codes go most significant bit first
        // Turns the code round so that bits() sends its top bit first: code 2 of length 7,
        // 0000010, goes in as 0100000.
        uint32_t r = 0;
        for (int i = 0; i < len; ++i) r |= ((c >> i) & 1) << (len - 1 - i);
        bits(r, len);
    }
    void flush() {
        // Fills the last byte with zero bits, so that whatever follows starts on a whole byte.
        if (n > 0) out.push_back(static_cast<uint8_t>(acc));
        acc = 0;
        n = 0;
    }
};

// The fixed literal/length code of deflate.
void symbol(BitWriter& w, int s) {
    if (s < 144) w.code(static_cast<uint32_t>(0x30 + s), 8);
    else if (s < 256) w.code(static_cast<uint32_t>(0x190 + s - 144), 9);
    else if (s < 280) w.code(static_cast<uint32_t>(s - 256), 7);
    else w.code(static_cast<uint32_t>(0xC0 + s - 280), 8);
}

// Entry l serves symbol 257 + l: the base is the shortest length it stands for, and the extra bits
// of the same entry in LEN_EXTRA add to it. The distance tables pair up the same way.
constexpr int LEN_BASE[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LEN_EXTRA[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int DIST_BASE[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                             193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int DIST_EXTRA[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void match(BitWriter& w, int len, int dist) {
    // Length must be 3 to 258 and distance 1 to 32768, or the searches would run off the tables.
    // Length 20 finds base 19 at entry 12: symbol 269, then 1 in two extra bits. Distance 1920
    // finds base 1537 at entry 21, then 383 in nine extra bits.
    int l = 28;
    while (LEN_BASE[l] > len) --l;
    symbol(w, 257 + l);
    w.bits(static_cast<uint32_t>(len - LEN_BASE[l]), LEN_EXTRA[l]);
    int d = 29;
    while (DIST_BASE[d] > dist) --d;
    // Distance codes are Huffman codes and go through code(); the extra bits are plain numbers and
    // go through bits().
    w.code(static_cast<uint32_t>(d), 5);
    w.bits(static_cast<uint32_t>(dist - DIST_BASE[d]), DIST_EXTRA[d]);
}

}  // namespace

std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data, size_t stride) {
    std::vector<uint8_t> out = {0x78, 0x01};
    BitWriter w{out};
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed codes
    size_t n = data.size();
    // Flat pictures repeat the pixel before (3 bytes back) and the row above.
    const size_t dists[2] = {3, stride};
    for (size_t i = 0; i < n;) {
        size_t best = 0, best_d = 0;
        for (size_t d : dists) {
            // A match cannot reach back before the start of the data, nor further than deflate's
            // window of 32768 bytes. With longer rows only the distance of 3 is left.
            if (d == 0 || d > i || d > 32768) continue;
            size_t len = 0;
            while (len < 258 && i + len < n && data[i + len] == data[i + len - d]) ++len;
            // On equal lengths the distance of 3, tried first, stays; it needs no extra bits. A
            // match may be longer than its distance, since the reader copies bytes it has just
            // written: 300 bytes of one colour become 3 literals and matches of 258 and 39.
            if (len > best) {
                best = len;
                best_d = d;
            }
        }
        // Deflate has no match shorter than 3, so anything less goes out as a literal.
        if (best >= 3) {
            match(w, static_cast<int>(best), static_cast<int>(best_d));
            i += best;
        } else {
            symbol(w, data[i++]);
        }
    }
    // The end-of-block symbol. The flush after it matters because the checksum must start on a
    // byte boundary.
    symbol(w, 256);
    w.flush();
    // The Adler-32 sum of the uncompressed data, which closes a zlib stream with its highest byte
    // first. Both halves stay below 65521, so they fit in 16 bits each; empty data gives 1.
    uint32_t a = 1, b = 0;
    for (uint8_t c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    uint32_t adler = b << 16 | a;
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(adler >> (8 * k)));
    return out;
}

std::string kitty_image(const Framebuffer& fb, int cols, int rows) {
    std::vector<uint8_t> rgb(static_cast<size_t>(fb.width()) * static_cast<size_t>(fb.height()) * 3);
    uint8_t pal[16][3];
    for (int i = 0; i < 16; ++i) fb.rgb(i, pal[i][0], pal[i][1], pal[i][2]);
    // Sent at the framebuffer's own size, since the terminal does the scaling. Pixel values must
    // be below 16 to index the palette.
    for (size_t i = 0; i < fb.pixels().size(); ++i) std::memcpy(&rgb[i * 3], pal[fb.pixels()[i]], 3);
    std::string data = base64(zlib_compress(rgb, static_cast<size_t>(fb.width()) * 3));
    std::string s;
    // The most the protocol takes in one chunk; as a multiple of 4 it never splits a base64 group.
    constexpr size_t CHUNK = 4096;
    for (size_t i = 0; i < data.size() || i == 0; i += CHUNK) {
        bool more = i + CHUNK < data.size();
        s += "\x1b_G";
        if (i == 0) {
            // placed at the cursor, scaled to cols x rows cells, the cursor left where it is
            s += "a=T,f=24,o=z,i=1,p=1,q=2,C=1,s=";
            add_number(s, fb.width());
            s += ",v=";
            add_number(s, fb.height());
            s += ",c=";
            add_number(s, cols);
            s += ",r=";
            add_number(s, rows);
            s += ',';
        }
        s += more ? "m=1;" : "m=0;";
        s.append(data, i, CHUNK);
        s += "\x1b\\";
    }
    return s;
}

// A cell size of 0, when the terminal did not tell, becomes 10 x 20.
ImageEncoder::ImageEncoder(GraphicsKind kind, int cell_w, int cell_h)
    : kind_(kind), cell_w_(cell_w > 0 ? cell_w : 10), cell_h_(cell_h > 0 ? cell_h : 20) {}

const std::string& ImageEncoder::update(const Framebuffer& fb, uint64_t now_ms) {
    out_.clear();
    if (fb.version() == shown_version_) return out_;
    // The same value is set by invalidate(), so a repaint after it clears the screen and does not
    // wait for the gap.
    bool first = shown_version_ == ~0ull;
    // Ten images a second at most while the picture is drawn; a palette
    // change alone (a pulse) one and a half a second.
    uint64_t gap = fb.pixels_version() == shown_pixels_ ? 666 : 100;
    // The shown versions stay as they were, so a picture held back is still due. The caller has to
    // call again later, and then gets the newest state, with those in between skipped.
    if (!first && now_ms - last_ms_ < gap) return out_;
    out_ = "\x1b[0m\x1b[?25l";
    if (first) out_ += "\x1b[H\x1b[2J";
    out_ += "\x1b[H";
    if (kind_ == GraphicsKind::kitty) {
        out_ += kitty_image(fb, 80, 25);
    } else {
        // 24 rows: a sixel image reaching the last row would scroll the screen
        out_ += sixel_image(fb, 80 * cell_w_, 24 * cell_h_ / 6 * 6);
    }
    shown_version_ = fb.version();
    shown_pixels_ = fb.pixels_version();
    last_ms_ = now_ms;
    return out_;
}

std::string ImageEncoder::leave() const {
    return kind_ == GraphicsKind::kitty ? "\x1b_Ga=d,d=I,i=1,q=2\x1b\\" : "";
}

// ---- the terminal

std::string graphics_query(const char* term, const char* tmux, const char* sty) {
    std::string_view t = term ? term : "";
    // TMUX and STY count only when not empty; TERM also tells when the variables are not passed
    // on, as in a remote session.
    bool multiplexer = (tmux && *tmux) || (sty && *sty) || t.starts_with("screen") || t.starts_with("tmux");
    std::string q;
    // The kitty query offers a single pixel with a=q, which tests support without showing
    // anything. After it come the sixel geometry and the cell size.
    if (!multiplexer) q = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?2;1;0S\x1b[16t";
    return q + "\x1b[c";  // its reply ends the wait
}

GraphicsReplies probe_graphics(int in, int out, std::string_view query, int timeout_ms, KeyDecoder& decoder,
                               const ReplyHandler& others) {
    size_t left = query.size();
    const char* p = query.data();
    while (left > 0) {
        // A write may take only part of the query, so the loop goes on from where it stopped. On
        // failure the empty result leaves the choice to TERM and the locale.
        ssize_t w = ::write(out, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return {};
        p += w;
        left -= static_cast<size_t>(w);
    }
    uint64_t until = now_ms() + static_cast<uint64_t>(std::max(timeout_ms, 0));
    GraphicsReplies r;
    while (!r.da1) {
        uint64_t now = now_ms();
        if (now >= until) break;
        // Worked out afresh on each turn, so that signals and replies in pieces cannot stretch the
        // whole wait beyond timeout_ms.
        int wait = static_cast<int>(until - now);
        pollfd pf{in, POLLIN, 0};
        int n = ::poll(&pf, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        // Ends on a timeout, an error or a hangup without data. Whatever was answered by then is
        // still returned.
        if (n <= 0 || !(pf.revents & POLLIN)) break;
        uint8_t buf[1024];
        ssize_t got = ::read(in, buf, sizeof buf);
        if (got <= 0) break;
        decoder.feed(buf, static_cast<size_t>(got), now_ms());
        // One read can hold several replies, so all complete ones are taken before da1 is tested
        // again. Those not of the probe go to others, if there is such a handler.
        while (auto reply = decoder.poll_reply())
            if (!take_graphics_reply(*reply, r) && others) others(*reply);
    }
    return r;
}

std::unique_ptr<GraphicsEncoder> start_terminal_graphics(int in, int out, ColorMode mode, bool utf8,
                                                         KeyDecoder& decoder, const ReplyHandler& others) {
    // Returns before anything is written, so a monochrome terminal never sees the queries.
    if (mode == ColorMode::mono) return nullptr;
    std::string query = graphics_query(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"));
    GraphicsReplies r = probe_graphics(in, out, query, 100, decoder, others);
    winsize ws{};
    // The second source for the cell size, used when the reply did not come: 800 pixels over 80
    // columns make 10. Zero columns, rows or pixel width mean the size is not known, and
    // ImageEncoder then uses its defaults.
    if (!r.cell_w && ioctl(out, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row && ws.ws_xpixel) {
        r.cell_w = TerminalReply::cell_pixels(ws.ws_xpixel / ws.ws_col);
        r.cell_h = TerminalReply::cell_pixels(ws.ws_ypixel / ws.ws_row);
    }
    switch (choose_graphics(r, mode, std::getenv("TERM"), utf8)) {
    case GraphicsKind::kitty: return std::make_unique<ImageEncoder>(GraphicsKind::kitty, r.cell_w, r.cell_h);
    case GraphicsKind::sixel: return std::make_unique<ImageEncoder>(GraphicsKind::sixel, r.cell_w, r.cell_h);
    case GraphicsKind::halfblock: return std::make_unique<HalfBlockEncoder>(mode);
    case GraphicsKind::none: break;
    }
    return nullptr;
}

}  // namespace platform
