/*
 * Rasterises shapes and stroked text into an array of palette indices, one byte a pixel. Outlines,
 * arcs and letters all break down into line, while bars, polygons and floods take their colour
 * from an 8x8 pattern through fill_pixel; both routes end in put_pixel, which clips, so callers
 * may draw partly off the surface. The compound operations raise the version so that a presenter
 * sees new content. The fonts are shared by all framebuffers and must be loaded by register_fonts
 * before text is measured or drawn.
 */
#include "platform/graphics.h"

extern "C" {  // a C library whose header does not say so
#include <hersheyfont.h>
}

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/adapter.h"
#include "platform/colorenc.h"

namespace platform {

namespace {

// Slot 0 is the triplex font and slot 1 the small one, the order font_names and font_unit share; a
// slot stays null until its font loads.
hershey_font* fonts[2] = {nullptr, nullptr};
constexpr const char* font_names[2] = {"rowmant", "rowmans"};

// Pixels per font unit at size 1; size 4 is each font's design size.
constexpr double font_unit[2] = {0.2, 0.075};
// The text box around the baseline, in font units: capitals rise 21 units.
constexpr int ASCENT = 22, DESCENT = 7;

hershey_font* font_of(int font) { return fonts[font == SMALL_FONT ? 1 : 0]; }
double unit_of(int font) { return font_unit[font == SMALL_FONT ? 1 : 0]; }

int round_int(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// A slot already filled is skipped, so calling again costs nothing and only retries a font that
// failed before.
bool register_fonts() {
    for (int i = 0; i < 2; ++i)
        if (!fonts[i]) fonts[i] = hershey_font_load(font_names[i]);  // kept for the whole run
    return fonts[0] && fonts[1];
}

// xasp is 10000 * (4/3) * height / width: for 640x350 that gives 7292, a pixel narrower than it is
// tall.
GraphicsMode graphics_mode(int adapter) {
    // The pixel aspect follows from showing the mode on a 4:3 screen.
    switch (adapter) {
    case VGA: return {640, 480, 10000, 10000, 16};
    case EGA: return {640, 350, 7292, 10000, 16};
    case CGA: return {640, 200, 4167, 10000, 2};
    case HERCMONO: return {720, 348, 6444, 10000, 2};
    default: return {0, 0, 10000, 10000, 2};
    }
}

// The text colours at the palette's 6 bits a component.
std::array<Rgb6, 16> default_palette() {
    std::array<Rgb6, 16> p{};
    for (size_t i = 0; i < p.size(); ++i) {
        const Rgb& c = dos_palette[i];
        p[i] = {static_cast<uint8_t>(c.r >> 2), static_cast<uint8_t>(c.g >> 2), static_cast<uint8_t>(c.b >> 2)};
    }
    return p;
}

Framebuffer::Framebuffer(int adapter) : adapter_(adapter) {
    GraphicsMode m = graphics_mode(adapter);
    w_ = m.width;
    h_ = m.height;
    colors_ = m.colors;
    xasp_ = m.xasp;
    yasp_ = m.yasp;
    px_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
    pal_ = default_palette();
    // put_pixel stores only 0 or 1 here, but entries 1 to 15 are all lit so that rgb() agrees for
    // a colour index that was never reduced.
    if (colors_ == 2)  // black and one lit colour
        for (size_t i = 1; i < 16; ++i) pal_[i] = {63, 63, 63};
    pattern_.fill(0xFF);
}

void Framebuffer::aspect_ratio(int& xasp, int& yasp) const {
    xasp = xasp_;
    yasp = yasp_;
}

int Framebuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
}

void Framebuffer::put_pixel(int x, int y, int color) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // A two-colour adapter lights every colour but black.
    int c = colors_ == 2 ? (color & 15 ? 1 : 0) : color & 15;
    px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] = static_cast<uint8_t>(c);
}

namespace {

// 6-bit DAC levels spread over 0..255
void dac_rgb(const Rgb6& p, uint8_t& r, uint8_t& g, uint8_t& b) {
    // Multiplying before dividing keeps the integer result exact at the usual levels: 21 gives 85,
    // 42 gives 170 and 63 gives 255.
    r = static_cast<uint8_t>(p.r * 255 / 63);
    g = static_cast<uint8_t>(p.g * 255 / 63);
    b = static_cast<uint8_t>(p.b * 255 / 63);
}

}  // namespace

void Framebuffer::rgb(int index, uint8_t& r, uint8_t& g, uint8_t& b) const {
    dac_rgb(pal_[static_cast<size_t>(index & 15)], r, g, b);
}

void Framebuffer::rest_rgb(int index, uint8_t& r, uint8_t& g, uint8_t& b) const {
    // With no live entry live_entry_ is -1, which a masked index can't equal, so the plain palette
    // colour is used.
    if ((index & 15) == live_entry_) dac_rgb(live_rest_, r, g, b);
    else rgb(index, r, g, b);
}

void Framebuffer::set_palette(int entry, int ega) {
    // Each component adds 42 for its high bit and 21 for its low one. For ega 20 (binary 010100)
    // red has its high bit and green its low bit, giving 42, 21, 0.
    auto level = [ega](int hi_bit, int lo_bit) {
        return static_cast<int>(((ega >> hi_bit) & 1) * 42 + ((ega >> lo_bit) & 1) * 21);
    };
    set_rgb_palette(entry, level(2, 5), level(1, 4), level(0, 3));
}

void Framebuffer::set_rgb_palette(int entry, int r, int g, int b) {
    Rgb6 v{static_cast<uint8_t>(std::clamp(r, 0, 63)), static_cast<uint8_t>(std::clamp(g, 0, 63)),
           static_cast<uint8_t>(std::clamp(b, 0, 63))};
    Rgb6& p = pal_[static_cast<size_t>(entry & 15)];
    // Setting the colour an entry already has leaves both counters alone, so a presenter isn't
    // made to redraw for nothing.
    if (p == v) return;
    p = v;
    // Both counters rise together, so their difference, pixels_version(), stays put and a palette
    // step isn't mistaken for new pixels.
    ++palette_version_;
    changed();
}

void Framebuffer::set_fill_style(int style, int color) {
    fill_color_ = color & 15;
    pattern_.fill(style == EMPTY_FILL ? 0x00 : 0xFF);
}

void Framebuffer::set_fill_pattern(const uint8_t pattern[8], int color) {
    fill_color_ = color & 15;
    std::copy(pattern, pattern + 8, pattern_.begin());
}

// The pattern is anchored to the surface, not to the shape, so neighbouring fills join without a
// seam. The top bit is the leftmost pixel: x = 10 has x & 7 = 2 and reads bit 5.
bool Framebuffer::fill_bit(int x, int y) const {
    return (pattern_[static_cast<size_t>(y & 7)] >> (7 - (x & 7))) & 1;
}

// Pattern bits set take the fill colour, the others the background.
void Framebuffer::fill_pixel(int x, int y) { put_pixel(x, y, fill_bit(x, y) ? fill_color_ : 0); }

// Both ends are inclusive, and x1 beyond x2 draws nothing, which fill_poly relies on for slivers
// that cover no pixel centre.
void Framebuffer::span(int x1, int x2, int y) {
    if (y < 0 || y >= h_) return;
    for (int x = std::max(x1, 0); x <= std::min(x2, w_ - 1); ++x) fill_pixel(x, y);
}

void Framebuffer::clear() {
    std::fill(px_.begin(), px_.end(), 0);
    lines_.clear();
    changed();
}

void Framebuffer::bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    for (int y = top; y <= bottom; ++y) span(left, right, y);
    changed();
}

// A steep line is widened sideways and a flat one up and down; widening along the line's own
// direction would leave it thin.
void Framebuffer::plot_thick(int x, int y, bool steep) {
    if (thickness_ == NORM_WIDTH) {
        put_pixel(x, y, color_);
        return;
    }
    // Three pixels across the line's main direction.
    for (int d = -1; d <= 1; ++d) put_pixel(steep ? x + d : x, steep ? y : y + d, color_);
}

// Bresenham's algorithm in whole numbers for all directions, with err weighing the x steps against
// the y steps. From (0, 0) to (3, 1) err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1),
// (3, 1).
void Framebuffer::line(int x1, int y1, int x2, int y2) {
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    bool steep = dy > dx;
    int err = dx - dy;
    for (;;) {
        plot_thick(x1, y1, steep);
        // Tested after plotting, so both end points are drawn and a line of zero length still
        // gives a dot.
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y1 += sy;
        }
    }
    changed();
}

void Framebuffer::rectangle(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void Framebuffer::draw_poly(const Point* pts, int n) {
    for (int i = 0; i + 1 < n; ++i) line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
}

void Framebuffer::fill_poly(const Point* pts, int n) {
    if (n < 2) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    std::vector<double> xs;
    for (int y = std::max(ymin, 0); y <= std::min(ymax, h_ - 1); ++y) {
        xs.clear();
        double yc = y + 0.5;  // sample at pixel centres, even-odd rule
        for (int i = 0; i < n; ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % n];
            // yc ends in .5 and the corners are whole numbers, so no corner lies on the scan line.
            // Horizontal edges are skipped here, which keeps the division below from meeting zero,
            // and the crossings come out even in number.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings pair up as entry and exit, and a pixel is filled when its centre lies between
        // them: crossings at 2.0 and 5.0 fill pixels 2 to 4.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            span(static_cast<int>(std::ceil(xs[k] - 0.5)), static_cast<int>(std::floor(xs[k + 1] - 0.5)), y);
    }
    // The outline closes the polygon.
    for (int i = 0; i < n; ++i) line(pts[i].x, pts[i].y, pts[(i + 1) % n].x, pts[(i + 1) % n].y);
    changed();
}

void Framebuffer::ellipse(int x, int y, int start, int end, int xr, int yr) {
    // Lets an arc run through three o'clock: 350 to 10 becomes 350 to 370, a sweep of 20 degrees.
    if (end < start) end += 360;
    auto at = [&](double deg) {
        double a = deg * std::numbers::pi / 180.0;
        return Point{x + round_int(xr * std::cos(a)), y - round_int(yr * std::sin(a))};
    };
    // Enough steps that neighbouring points are about a pixel apart.
    int steps = std::max(4, round_int((std::abs(xr) + std::abs(yr)) * (end - start) * std::numbers::pi / 360.0));
    arc_start_ = at(start);
    Point p = arc_start_;
    for (int i = 1; i <= steps; ++i) {
        // The angle is worked out afresh from i, not accumulated, so rounding errors don't build
        // up and the last point falls at end itself.
        Point q = at(start + static_cast<double>(end - start) * i / steps);
        line(p.x, p.y, q.x, q.y);
        p = q;
    }
    arc_end_ = p;
    changed();
}

void Framebuffer::flood_fill(int x, int y, int border) {
    border &= 15;
    // Stored pixels are only 0 or 1 on a two-colour adapter, so a border of 14 has to become 1 or
    // it would match nothing.
    if (colors_ == 2) border = border ? 1 : 0;
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || pixel(x, y) == border) return;
    // Colour can't tell which pixels are done, since a pattern may write background back over
    // background; without this record the fill would revisit them forever.
    std::vector<bool> seen(px_.size(), false);
    auto open = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < w_ && py < h_ && !seen[static_cast<size_t>(py * w_ + px)] &&
               pixel(px, py) != border;
    };
    std::vector<Point> stack{{x, y}};
    while (!stack.empty()) {
        Point s = stack.back();
        stack.pop_back();
        // A pixel can be pushed from several neighbours before it is filled; the later copies are
        // dropped here.
        if (!open(s.x, s.y)) continue;
        // The run is widened before anything in it is marked, because open() refuses marked
        // pixels.
        int l = s.x, r = s.x;
        while (open(l - 1, s.y)) --l;
        while (open(r + 1, s.y)) ++r;
        for (int i = l; i <= r; ++i) {
            seen[static_cast<size_t>(s.y * w_ + i)] = true;
            fill_pixel(i, s.y);
            if (open(i, s.y - 1)) stack.push_back({i, s.y - 1});
            if (open(i, s.y + 1)) stack.push_back({i, s.y + 1});
        }
    }
    changed();
}

void Framebuffer::set_text_style(int font, int size) {
    font_ = font == SMALL_FONT ? SMALL_FONT : TRIPLEX_FONT;
    // A negative size ends up as 0, which is USER_CHAR_SIZE and so selects the user scale.
    size_ = std::clamp(size, 0, 10);
}

void Framebuffer::set_user_char_size(int multx, int divx, int multy, int divy) {
    // A ratio with a zero or negative part is ignored whole and the earlier one kept, so scale_x
    // and scale_y never divide by zero.
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return;
    multx_ = multx;
    divx_ = divx;
    multy_ = multy;
    divy_ = divy;
}

void Framebuffer::set_text_justify(int horiz, int vert) {
    hjust_ = horiz;
    vjust_ = vert;
}

double Framebuffer::scale_x() const {
    // The user ratio is relative to size 4: triplex at 3/2 gives 0.2 * 4 * 3 / 2 = 1.2 pixels a
    // unit.
    return size_ == USER_CHAR_SIZE ? unit_of(font_) * 4 * multx_ / divx_ : unit_of(font_) * size_;
}

double Framebuffer::scale_y() const {
    return size_ == USER_CHAR_SIZE ? unit_of(font_) * 4 * multy_ / divy_ : unit_of(font_) * size_;
}

int Framebuffer::text_width(std::string_view s) const {
    hershey_font* f = font_of(font_);
    if (!f) return 0;
    int units = 0;
    // Font units are summed first and rounded once, so the error doesn't grow with the length of
    // the text.
    for (unsigned char c : s) units += hershey_font_glyph(f, c)->width;
    return round_int(units * scale_x());
}

int Framebuffer::text_height(std::string_view) const { return round_int((ASCENT + DESCENT) * scale_y()); }

void Framebuffer::text_line(int x, int y, std::string_view s, int background) {
    if (!font_of(font_)) return;
    int w = text_width(s), h = text_height(s);
    // This placement must match the one in out_text_xy, or the kept box would not lie over the
    // drawn letters.
    int left = hjust_ == CENTER_TEXT ? x - w / 2 : hjust_ == RIGHT_TEXT ? x - w : x;
    int top = vjust_ == CENTER_TEXT ? y - h / 2 : vjust_ == TOP_TEXT ? y : y - h;
    // The box is inclusive, hence the - 1; an empty string still gets a box one pixel wide, so
    // right never falls left of left.
    lines_.push_back(TextLine{left, top, left + std::max(w, 1) - 1, top + std::max(h, 1) - 1, std::string(s), color_,
                              background & 15});
    out_text_xy(x, y, s);
}

void Framebuffer::out_text_xy(int x, int y, std::string_view s) {
    hershey_font* f = font_of(font_);
    if (!f) return;
    double sx = scale_x(), sy = scale_y();
    int w = text_width(s), h = text_height(s);
    double left = hjust_ == CENTER_TEXT ? x - w / 2 : hjust_ == RIGHT_TEXT ? x - w : x;
    double top = vjust_ == CENTER_TEXT ? y - h / 2 : vjust_ == TOP_TEXT ? y : y - h;
    // Glyph heights count upwards from the baseline while rows count downwards, so the baseline
    // sits ASCENT units below the top and vertex heights are subtracted from it.
    double base = top + ASCENT * sy;
    int saved = thickness_;
    thickness_ = NORM_WIDTH;  // strokes are always thin; triplex draws its own weight
    for (unsigned char c : s) {
        const hershey_glyph* g = hershey_font_glyph(f, c);
        for (const hershey_path* p = g->paths; p; p = p->next)
            for (int i = 0; i + 1 < p->nverts; ++i)
                line(round_int(left + p->verts[i].x * sx), round_int(base - p->verts[i].y * sy),
                     round_int(left + p->verts[i + 1].x * sx), round_int(base - p->verts[i + 1].y * sy));
        // The position stays fractional and only vertices are rounded. At 0.3 pixels a unit,
        // rounding each advance would make long text drift from the width text_width reports.
        left += g->width * sx;
    }
    thickness_ = saved;
}

}  // namespace platform
