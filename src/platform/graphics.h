// The graphics surface of the title page: an indexed framebuffer at the
// resolution of an adapter class, a 16-entry palette of 6-bit RGB values and
// the drawing operations the page uses. Pure and deterministic: no terminal
// here; a front end shows the framebuffer (see Frontend::show_graphics).
//
// Coordinates are pixels, (0, 0) at the top left, y growing downwards; every
// rectangle is inclusive of both corners. Angles are degrees counterclockwise
// from three o'clock.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Rgb6 {
    uint8_t r, g, b;  // 0..63
    bool operator==(const Rgb6&) const = default;
};

// Pixel size and aspect of an adapter class (see adapter.h).
struct GraphicsMode {
    int width, height;
    int xasp, yasp;  // a pixel's width to its height, as xasp / yasp on a 4:3 screen
    int colors;      // 2 or 16
};
// VGA 640x480x16, EGA 640x350x16, CGA 640x200x2, Hercules 720x348x2; any
// other class has none (width 0).
GraphicsMode graphics_mode(int adapter);

enum FillStyle { EMPTY_FILL = 0, SOLID_FILL = 1, USER_FILL = 12 };
enum TextFont { TRIPLEX_FONT = 1, SMALL_FONT = 2 };
enum TextJustify { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
constexpr int NORM_WIDTH = 1, THICK_WIDTH = 3;
constexpr int USER_CHAR_SIZE = 0;

struct Point {
    int x, y;
};

// The stroked fonts: Hershey "rowmant" (Roman triplex) for headings and
// "rowmans" (Roman simplex) for small text. Loaded once; false when the font
// data cannot be read. Text drawn without them draws nothing.
bool register_fonts();

// A line of text as drawn, kept for a terminal that shows the frame too
// coarsely to read it (half blocks): it writes the text in characters of its
// own over the picture. The pixels the text covers, inclusive.
struct TextLine {
    int left, top, right, bottom;
    std::string text;
    int color, background;
};

class Framebuffer {
public:
    // A cleared framebuffer of the adapter class; an adapter without a
    // graphics mode gives an empty one (valid() false).
    explicit Framebuffer(int adapter);

    bool valid() const { return w_ > 0; }
    int adapter() const { return adapter_; }
    int width() const { return w_; }
    int height() const { return h_; }
    int max_x() const { return w_ - 1; }
    int max_y() const { return h_ - 1; }
    void aspect_ratio(int& xasp, int& yasp) const;

    // Indexed pixels row by row; out of range reads give 0.
    const std::vector<uint8_t>& pixels() const { return px_; }
    int pixel(int x, int y) const;
    void put_pixel(int x, int y, int color);

    const std::array<Rgb6, 16>& palette() const { return pal_; }
    // Palette entry as 8-bit RGB, the way a display shows it.
    void rgb(int index, uint8_t& r, uint8_t& g, uint8_t& b) const;
    // The same, the live entry at its rest colour.
    void rest_rgb(int index, uint8_t& r, uint8_t& g, uint8_t& b) const;
    // Entry to one of the 64 EGA colours (bits 0..2 blue, green, red at
    // two-thirds, bits 3..5 the same at one-third).
    void set_palette(int entry, int ega_color);
    void set_rgb_palette(int entry, int r, int g, int b);  // 6-bit values

    // A palette entry that animates (a glow, a pulse) and the colour it has
    // at rest: a terminal that cannot follow it cheaply shows that colour
    // (entry -1: none). Kept by clear().
    void set_live_entry(int entry, Rgb6 rest) {
        live_entry_ = entry < 0 ? -1 : entry & 15;
        live_rest_ = rest;
    }
    int live_entry() const { return live_entry_; }
    Rgb6 live_rest() const { return live_rest_; }

    // Counts every change of pixels or palette, so a presenter can tell
    // whether there is anything new to show.
    uint64_t version() const { return version_; }
    uint64_t palette_version() const { return palette_version_; }
    uint64_t pixels_version() const { return version_ - palette_version_; }

    // Drawing state.
    void set_color(int c) { color_ = c & 15; }
    int color() const { return color_; }
    void set_line_style(int thickness) { thickness_ = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH; }
    void set_fill_style(int style, int color);
    void set_fill_pattern(const uint8_t pattern[8], int color);

    // Drawing operations.
    void clear();  // every pixel 0, the drawing state kept
    void bar(int left, int top, int right, int bottom);  // filled, no outline
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int left, int top, int right, int bottom);
    void draw_poly(const Point* pts, int n);  // open: repeat the first point to close
    void fill_poly(const Point* pts, int n);  // filled with the fill, outlined in the colour
    void ellipse(int x, int y, int start, int end, int xr, int yr);
    // Where the last ellipse began and ended.
    Point arc_start() const { return arc_start_; }
    Point arc_end() const { return arc_end_; }
    // Fills with the fill style outwards from (x, y) up to pixels of border.
    void flood_fill(int x, int y, int border);

    // Text.
    void set_text_style(int font, int size);  // size 0: the user scale
    void set_user_char_size(int multx, int divx, int multy, int divy);
    void set_text_justify(int horiz, int vert);
    void out_text_xy(int x, int y, std::string_view s);
    int text_width(std::string_view s) const;
    int text_height(std::string_view s) const;
    // out_text_xy, and the line kept, with the colour it lies on, for a
    // coarse terminal; clear() forgets the lines.
    void text_line(int x, int y, std::string_view s, int background);
    const std::vector<TextLine>& text_lines() const { return lines_; }

private:
    bool fill_bit(int x, int y) const;
    void fill_pixel(int x, int y);
    void plot_thick(int x, int y, bool steep);
    void span(int x1, int x2, int y);
    double scale_x() const;
    double scale_y() const;
    void changed() { ++version_; }

    int adapter_;
    int w_ = 0, h_ = 0, colors_ = 16;
    int xasp_ = 10000, yasp_ = 10000;
    std::vector<uint8_t> px_;
    std::array<Rgb6, 16> pal_{};
    uint64_t version_ = 0, palette_version_ = 0;
    int live_entry_ = -1;
    Rgb6 live_rest_{0, 0, 0};

    int color_ = 15;
    int thickness_ = NORM_WIDTH;
    int fill_color_ = 15;
    std::array<uint8_t, 8> pattern_{};
    int font_ = TRIPLEX_FONT, size_ = 1;
    int multx_ = 1, divx_ = 1, multy_ = 1, divy_ = 1;
    int hjust_ = LEFT_TEXT, vjust_ = TOP_TEXT;
    Point arc_start_{0, 0}, arc_end_{0, 0};
    std::vector<TextLine> lines_;
};

// The default palette: the 16 text colours.
std::array<Rgb6, 16> default_palette();

}  // namespace platform
