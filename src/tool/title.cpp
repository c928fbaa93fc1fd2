#include "tool/title.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/adapter.h"
#include "platform/console.h"
#include "platform/frontend.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"

namespace tool {

using platform::Framebuffer;

int graphdriver = 0, graphmode = 0;
int graphcard = 0;
int max_x = 0, max_y = 0;
double ar = 1.0;
float xscale = 1, yscale = 1;
int x_width = 1024;
int head_size = 4, text_size = 0;
int tcolor = 15;
int White = 15, Blue = 1, Red = 4, Cyan = 9, Yellow = 14, Black = 0, Gray = 7;

namespace {

std::unique_ptr<Framebuffer> owned;  // the page's framebuffer while graphics are on
Framebuffer* gfx = nullptr;
TitleArt art_now = TitleArt::glowing_trace;

int px(double v) { return static_cast<int>(v * xscale); }
int py(double v) { return static_cast<int>(v * yscale); }

// One glyph of the logo: its width factor and how it is drawn.
struct Glyph {
    double width;
    void (*draw)(int x, int y, int size, int fill);
};

// Straight letters, points in a 1024-unit design square (y downwards).
constexpr int K_PTS[] = {0,   0,    200, 0,    200, 400,  540, 0,   790, 0,   380, 480,
                         800, 1024, 550, 1024, 260, 620,  200, 690, 200, 1024, 0, 1024};
constexpr int V_PTS[] = {0, 0, 220, 0, 435, 760, 650, 0, 870, 0, 560, 1024, 310, 1024};
constexpr int E_PTS[] = {0,   0,   700, 0,   700, 190, 210, 190, 210, 420,  620, 420,
                         620, 600, 210, 600, 210, 834, 700, 834, 700, 1024, 0,   1024};
constexpr int X_PTS[] = {0,   0,    240, 0,    435, 330,  630, 0,    870, 0,   560, 512,
                         870, 1024, 630, 1024, 435, 694,  240, 1024, 0,   1024, 310, 512};
// The bar across the rounded A.
constexpr int A_BAR[] = {200, 560, 670, 560, 670, 720, 200, 720};

void draw_k(int x, int y, int size, int fill) { draw_letter(x, y, size, 12, K_PTS, fill); }
void draw_v(int x, int y, int size, int fill) { draw_letter(x, y, size, 7, V_PTS, fill); }
void draw_e(int x, int y, int size, int fill) { draw_letter(x, y, size, 12, E_PTS, fill); }
void draw_x(int x, int y, int size, int fill) { draw_letter(x, y, size, 12, X_PTS, fill); }

// The A is an arch: two concentric half ellipses (radii in a 1023-unit
// square) whose open ends run straight down to the baseline.
void draw_a(int x, int y, int size, int fill) {
    Framebuffer& g = *gfx;
    auto dx = [&](int v) { return px(v * size / 1024.0 + x); };
    auto dy = [&](int v) { return py(v * size / 1024.0 + y); };
    int cx = dx(435), cy = dy(435), bottom = dy(1023);
    auto radius_x = [&](int r) { return static_cast<int>(r * size / 1023.0 * xscale); };
    auto radius_y = [&](int r) { return static_cast<int>(r * size / 1023.0 * yscale); };
    g.ellipse(cx, cy, 0, 180, radius_x(435), radius_y(435));
    platform::Point outer_r = g.arc_start(), outer_l = g.arc_end();
    g.ellipse(cx, cy, 0, 180, radius_x(235), radius_y(235));
    platform::Point inner_r = g.arc_start(), inner_l = g.arc_end();
    g.line(outer_r.x, outer_r.y, outer_r.x, bottom);
    g.line(outer_l.x, outer_l.y, outer_l.x, bottom);
    g.line(inner_r.x, inner_r.y, inner_r.x, bottom);
    g.line(inner_l.x, inner_l.y, inner_l.x, bottom);
    g.line(outer_l.x, bottom, inner_l.x, bottom);
    g.line(inner_r.x, bottom, outer_r.x, bottom);
    if (fill) {
        g.set_fill_style(platform::SOLID_FILL, tcolor);
        // from the middle of the left leg, between the two contours
        g.flood_fill((outer_l.x + inner_l.x) / 2, (cy + bottom) / 2, g.color());
    }
    draw_letter(x, y, size, 4, A_BAR, fill);
}

constexpr Glyph LOGO[] = {{0.78, draw_k}, {0.85, draw_a}, {0.85, draw_v}, {0.68, draw_e}, {0.85, draw_x}};

// A glyph's advance; draws only when the whole letter lies on the screen.
int glyph(const Glyph& l, int x, int y, int size, int fill) {
    int width = static_cast<int>(size * l.width);
    if (x < 0 || y < 0 || size < 0 || x + width > x_width || y + size >= 1024 || !gfx) return width;
    l.draw(x, y, size, fill);
    return width;
}

void fill_globals(Framebuffer& g) {
    graphdriver = g.adapter();
    graphmode = 0;
    if (graphdriver == platform::CGA) {
        White = Blue = Red = Cyan = Yellow = 1;
        Black = Gray = 0;
    } else {
        Cyan = 9;
        Yellow = 14;
        Red = 4;
        Blue = 1;
        Gray = graphdriver == platform::HERCMONO ? 1 : 7;
        White = 15;
        Black = 0;
    }
    graphcard = 1;
    g.set_palette(0, 0);
    max_x = g.max_x();
    max_y = g.max_y();
    int xasp, yasp;
    g.aspect_ratio(xasp, yasp);
    ar = static_cast<double>(xasp) / yasp;
    yscale = static_cast<float>(max_y / 1024.0);
    xscale = static_cast<float>(max_x * ar / 1024.0);
    x_width = static_cast<int>(1024 / ar);
    text_size = 0;
    head_size = max_y > 300 ? 6 : 4;
    g.set_user_char_size((max_x + 1) / 80, 8, (max_y + 1) / 25, 8);
}

bool vga() { return graphdriver == platform::VGA; }

// Waits up to delay ticks, the page shown first; true, at once, when a key
// is waiting.
bool wait_or_key(int delay) { return platform::frontend().wait_key(delay * 10000 / 182); }

void heading(const char* name, int c, int box_top, bool box_by_logo) {
    Framebuffer& g = *gfx;
    g.set_text_style(platform::TRIPLEX_FONT, head_size);
    g.set_text_justify(platform::CENTER_TEXT, platform::TOP_TEXT);
    int w = kavex_width(100);
    int t = static_cast<int>(g.text_width(name) / xscale);
    int b = box_by_logo ? w : std::max(w, t);
    int h = static_cast<int>(g.text_height(name) / yscale) + 100 + 60;
    shadowbox(c - b / 2 - 50, box_top, c + b / 2 + 50, h + box_top);
    g.set_color(tcolor);
    draw_kavex(c - w / 2, box_top + 20, 100, 1);
    g.set_color(White);
    g.out_text_xy(px(c), py(box_top + 140), name);
}

void info_box(const title_page& page, int top) {
    Framebuffer& g = *gfx;
    g.set_text_style(platform::SMALL_FONT, text_size);
    g.set_text_justify(platform::CENTER_TEXT, platform::BOTTOM_TEXT);
    int e = 0;
    for (const char* line : page.info)
        if (line) e = std::max(e, static_cast<int>(g.text_width(line) / xscale));
    int left = x_width - e - 100, right = x_width - 30;
    shadowbox(left, top, right, top + 290);
    g.set_color(White);
    for (int i = 0; i < 6; ++i)
        if (page.info[i]) g.text_line(px((left + right) / 2), py(top + 45 + 45 * i), page.info[i], Black);
}

}  // namespace

void use_framebuffer(Framebuffer* fb) {
    gfx = fb;
    if (fb) fill_globals(*fb);
}

void setup() {
    graphcard = 0;
    if (!platform::register_fonts()) return;
    auto fb = std::make_unique<Framebuffer>(platform::detectgraph());
    if (!fb->valid() || !platform::frontend().show_graphics(fb.get())) return;
    owned = std::move(fb);
    use_framebuffer(owned.get());
}

void restorecrtmode() {
    if (!owned) return;
    platform::frontend().show_graphics(nullptr);
    gfx = nullptr;
    owned.reset();
    graphcard = 0;
}

void pause(int delay) {
    // The tick clock runs at 18.2 Hz; the front end shows the page meanwhile.
    platform::frontend().pause(delay * 10000 / 182);
}

int draw_kavex(int x, int y, int size, int fill) {
    if (gfx) gfx->set_line_style(platform::NORM_WIDTH);
    int total = 0;
    for (const Glyph& l : LOGO) {
        int w = glyph(l, x < 0 ? x : x + total, y, size, fill);
        total += w + static_cast<int>(0.2 * size);
    }
    return total;
}

int kavex_width(int size) {
    int sum = 0;
    for (const Glyph& l : LOGO) sum += glyph(l, -1, -1, size, 0);
    return sum + static_cast<int>(0.8 * size);
}

void draw_letter(int x, int y, int size, int npoints, const int* l, int fill) {
    if (!gfx) return;
    // one point more, to close the outline
    std::unique_ptr<platform::Point[]> p(new (std::nothrow) platform::Point[static_cast<size_t>(npoints) + 1]);
    if (!p) return;
    for (int i = 0; i < npoints; ++i)
        p[static_cast<size_t>(i)] = {px(static_cast<double>(l[2 * i]) * size / 1024 + x),
                                     py(static_cast<double>(l[2 * i + 1]) * size / 1024 + y)};
    p[static_cast<size_t>(npoints)] = p[0];
    if (fill) {
        gfx->set_fill_style(platform::SOLID_FILL, tcolor);
        gfx->fill_poly(p.get(), npoints);
    } else {
        gfx->draw_poly(p.get(), npoints + 1);
    }
}

void shadowbox(int x1, int y1, int x2, int y2) {
    Framebuffer& g = *gfx;
    int l = px(x1), t = py(y1), r = px(x2), b = py(y2);
    g.set_fill_style(platform::EMPTY_FILL, 0);
    g.bar(l, t, r, b);
    g.set_line_style(platform::THICK_WIDTH);
    g.set_color(art_now == TitleArt::glowing_trace ? Gray : Red);
    g.rectangle(l, t, r, b);
    g.set_line_style(platform::NORM_WIDTH);
    g.set_fill_style(platform::SOLID_FILL, Black);
    g.bar(l + 10, b + 2, r + 10, b + 10);
    g.bar(r + 2, t + 10, r + 10, b + 10);
}

void background(TitleArt art) {
    Framebuffer& g = *gfx;
    if (art == TitleArt::ray_fan) {
        static const uint8_t bricks[8] = {0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00};
        g.set_fill_pattern(bricks, Gray);
        g.bar(px(100), py(100), px(x_width - 100), max_y);
        return;
    }
    if (vga()) {
        g.set_rgb_palette(4, 0, 0, 0);  // the trace starts invisible, glows up and pulses
        g.set_live_entry(4, {61, 40, 0});
    }
    g.set_fill_style(platform::SOLID_FILL, Red);
    int Y = max_y;
    g.bar(0, 0, 10, Y);
    g.bar(10, Y - 10, 20, Y);
    g.bar(20, 20, 30, Y);
    int x = 10;
    for (; max_x - x > 90; x += 80) {
        g.bar(x, 0, x + 60, 10);
        g.bar(x + 20, 20, x + 30, 30);
        g.bar(x + 30, 20, x + 40, Y);
        g.bar(x + 50, 0, x + 60, Y - 20);
        g.bar(x + 30, Y - 10, x + 90, Y);
        g.bar(x + 60, Y - 30, x + 70, Y - 20);
        g.bar(x + 70, 0, x + 80, Y - 20);
        g.bar(x + 90, 20, x + 100, Y);
    }
    g.bar(x, 0, x + 20, 10);
    g.bar(x + 10, 0, x + 20, 20);
}

void graphline() {
    Framebuffer& g = *gfx;
    g.set_color(White);
    g.set_line_style(platform::THICK_WIDTH);
    int i = 0, y = 1000;
    // A step is shown once: its glow and its piece of the curve together.
    while (i < 980) {
        if (vga()) g.set_rgb_palette(4, i / 16, i > 500 ? (i - 500) / 12 : 0, 0);
        int next = static_cast<int>(y - (1 - (1000 - y) * 0.0014) * 50);
        g.line(px(i), py(y), px(i + 10), py(next));
        i += 10;
        y = next;
        if (wait_or_key(1)) break;
    }
    g.set_line_style(platform::NORM_WIDTH);
}

void graphline(int y) {
    Framebuffer& g = *gfx;
    g.set_line_style(platform::THICK_WIDTH);
    g.set_color(tcolor);
    g.line(0, max_y - 10, max_x, py(y));
    g.set_color(Black);
    g.line(0, max_y, max_x, py(y) + 10);
    g.set_line_style(platform::NORM_WIDTH);
}

// A step of the pulse, in the terminal's own colour too where it has one to
// set: a few bytes a step where the cells could only follow at rest.
namespace {
void pulse_step(int r, int g6, int b) {
    Framebuffer& g = *gfx;
    g.set_rgb_palette(4, r, g6, b);
    uint8_t r8, g8, b8;
    g.rgb(4, r8, g8, b8);
    platform::frontend().set_palette_entry(4, r8, g8, b8);
}
}  // namespace

void on_off() {
    for (int n = 0; n < 50; ++n)
        if (wait_or_key(2)) return;
    if (!vga()) return;
    for (;;) {
        for (int k = 0; k <= 23; ++k) {
            if (wait_or_key(2)) return;
            pulse_step(61 - k, 40 - k, 0);
        }
        for (int k = 24; k >= 1; k -= 3) {
            if (wait_or_key(1)) return;
            pulse_step(61 - k, 40 - k, 0);
        }
    }
}

void title_screen(const title_page& page) {
    if (!graphcard || !gfx) {
        text_title(page);
        return;
    }
    art_now = page.art;
    Framebuffer& g = *gfx;
    g.clear();
    background(page.art);
    if (page.art == TitleArt::glowing_trace) {
        graphline();
        tcolor = Cyan;
        heading(page.name, x_width / 2 - 125, 50, false);
        info_box(page, 570);
    } else {
        tcolor = Yellow;
        for (int y = 0; y <= 800; y += 100) graphline(y);
        heading(page.name, x_width / 2 - 150, 0, true);
        info_box(page, 670);
    }
}

void title(const title_page& page) {
    if (platform::frontend().key_waiting()) return;  // typed ahead: the page is dismissed already
    setup();
    title_screen(page);
    if (graphcard && page.art == TitleArt::glowing_trace) on_off();
    wait_key_waiting();
}

void text_title(const title_page& page) {
    conio::textattr(NORMAL);
    conio::clrscr();
    openwindow(4, 9, 77, 16, " Kavex ", " Press a key ");
    conio::textattr(BOX);
    auto centred = [](int row, const char* s) {
        int len = static_cast<int>(std::strlen(s));
        conio::gotoxy(5 + std::max(0, (72 - len) / 2), row);
        conio::cputs(s);
    };
    centred(10, page.name);
    centred(12, "KAVEX Products, Inc.");
    for (int i = 0; i < 3; ++i)
        if (page.text_lines[i]) centred(13 + i, page.text_lines[i]);
    conio::set_cursor_visible(false);  // no field here: a cursor after the text would be a stray
    wait_key_waiting();
    conio::set_cursor_visible(true);
    closewindow();
}

bool title_skipped_by_env(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

void show_title(const title_page& page) {
    const bool skipped = page.skip_variable && title_skipped_by_env(std::getenv(page.skip_variable));
    if (!platform::frontend().wants_title() || skipped) return;
    title(page);
    GETKEY();  // the key that ended the page
    restorecrtmode();
    conio::window(1, 1, 80, 25);
}

}  // namespace tool
