// The graphics surface pixel by pixel, and the title pages drawn on it.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/adapter.h"
#include "platform/headless.h"
#include "tool/title.h"

using namespace platform;

namespace {

// Both corners are inclusive. The default right and bottom lie past any adapter's size and are cut
// to max_x and max_y, so a call without a box counts the whole surface. Left and top are not cut
// and must not be negative.
int count(const Framebuffer& fb, int color, int left = 0, int top = 0, int right = 10000, int bottom = 10000) {
    int n = 0;
    for (int y = top; y <= std::min(bottom, fb.max_y()); ++y)
        for (int x = left; x <= std::min(right, fb.max_x()); ++x) n += fb.pixel(x, y) == color;
    return n;
}

// A 64-bit FNV-1a hash over the pixels and then the palette, one byte at a time. The palette is
// part of it, so a page whose pixels are right but whose colours differ still gets another sum.
// The order of the bytes matters: swapping the two loops would change each golden value below.
uint64_t fnv(const Framebuffer& fb) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : fb.pixels()) h = (h ^ b) * 1099511628211ull;
    for (const Rgb6& p : fb.palette()) h = (((h ^ p.r) * 1099511628211ull ^ p.g) * 1099511628211ull ^ p.b) * 1099511628211ull;
    return h;
}

}  // namespace

TEST(Graphics, DrawingOperations) {
    // The two glyph cases at the end of the table need the font data, so the test stops here
    // without it.
    ASSERT_TRUE(register_fonts()) << "Hershey font data missing";
    struct Case {
        const char* what;
        std::function<void(Framebuffer&)> draw;
        std::function<void(const Framebuffer&)> check;
    };
    const Point tri[] = {{10, 10}, {30, 10}, {10, 30}};
    // The first corner is repeated at the end, so the five points give draw_poly all four sides.
    // The triangle above has no such repeat: fill_poly closes it itself.
    const Point square[] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}, {100, 100}};
    const Case cases[] = {
        {"solid bar, corners inclusive",
         [](Framebuffer& g) {
             g.set_fill_style(SOLID_FILL, 4);
             g.bar(5, 6, 9, 8);
         },
         [](const Framebuffer& g) {
             // Columns 5 to 9 and rows 6 to 8 make 5 * 3 = 15 pixels. The second count, over just
             // that box, gives the same 15, so nothing was drawn outside it.
             EXPECT_EQ(count(g, 4), 5 * 3);
             EXPECT_EQ(count(g, 4, 5, 6, 9, 8), 15);
         }},
        {"patterned bar: set bits take the colour, clear ones the background",
         [](Framebuffer& g) {
             // 0x7E sets the middle six bits of a row, and six of the eight rows have it: 6 * 6 =
             // 36 pixels of colour 7 with a rim of clear bits around them.
             const uint8_t p[8] = {0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00};
             g.set_fill_style(SOLID_FILL, 2);
             // Colour 2 goes underneath first. On a fresh surface a clear bit that painted 0 could
             // not be told from one that painted nothing.
             g.bar(0, 0, 20, 20);
             g.set_fill_pattern(p, 7);
             g.bar(0, 0, 7, 7);
         },
         [](const Framebuffer& g) {
             EXPECT_EQ(g.pixel(0, 0), 0);
             EXPECT_EQ(g.pixel(1, 1), 7);
             EXPECT_EQ(g.pixel(7, 3), 0);
             EXPECT_EQ(count(g, 7), 36);
             EXPECT_EQ(g.pixel(8, 0), 2);
         }},
        {"a line three pixels thick",
         [](Framebuffer& g) {
             g.set_color(15);
             g.set_line_style(THICK_WIDTH);
             g.line(10, 50, 20, 50);
         },
         [](const Framebuffer& g) {
             // Eleven columns, 10 to 20, times three rows, 49 to 51: the extra width is shared
             // evenly by both sides of row 50.
             EXPECT_EQ(count(g, 15), 33);
             EXPECT_EQ(count(g, 15, 10, 49, 20, 51), 33);
         }},
        {"a thin steep line has one pixel a row",
         [](Framebuffer& g) {
             g.set_color(3);
             g.line(0, 0, 3, 9);
         },
         [](const Framebuffer& g) {
             // Rows 0 to 9 with one pixel each. A line stepped along x would leave only four
             // pixels and gaps between them.
             EXPECT_EQ(count(g, 3), 10);
             EXPECT_EQ(g.pixel(0, 0), 3);
             EXPECT_EQ(g.pixel(3, 9), 3);
         }},
        {"filled triangle: inside filled, outside untouched, outline in the colour",
         [&](Framebuffer& g) {
             g.set_color(14);
             g.set_fill_style(SOLID_FILL, 1);
             g.fill_poly(tri, 3);
         },
         [](const Framebuffer& g) {
             // The long side runs along x + y = 40, so (15, 15) with 30 is inside, and (25, 25)
             // with 50 is outside although it lies within the bounding box.
             EXPECT_EQ(g.pixel(15, 15), 1);
             EXPECT_EQ(g.pixel(10, 20), 14);  // on the outline
             EXPECT_EQ(g.pixel(25, 25), 0);   // beyond the hypotenuse
             // The count over the whole surface equals the count within the bounding box, so
             // neither the fill nor the outline spills over.
             EXPECT_EQ(count(g, 1) + count(g, 14), count(g, 1, 10, 10, 30, 30) + count(g, 14, 10, 10, 30, 30));
             // 171 grid points lie strictly inside the outline. The bound of 150 leaves room for
             // how the slanted side is rounded.
             EXPECT_GT(count(g, 1), 150);
         }},
        {"flood fill stays inside the polygon it starts in",
         [&](Framebuffer& g) {
             g.set_color(12);
             g.draw_poly(square, 5);
             g.set_fill_style(SOLID_FILL, 9);
             g.flood_fill(120, 120, 12);
         },
         [](const Framebuffer& g) {
             // The border takes columns and rows 100 and 140, which leaves 101 to 139, 39 each
             // way. An exact count shows both that the corners are reached and that no border
             // pixel is painted over.
             EXPECT_EQ(count(g, 9), 39 * 39);
             EXPECT_EQ(count(g, 9, 101, 101, 139, 139), 39 * 39);
             EXPECT_EQ(g.pixel(99, 120), 0);
         }},
        {"a seed on the border fills nothing",
         [&](Framebuffer& g) {
             g.set_color(12);
             g.draw_poly(square, 5);
             g.set_fill_style(SOLID_FILL, 9);
             // The seed (100, 120) is itself a pixel of the left side, in the border colour 12.
             g.flood_fill(100, 120, 12);
         },
         [](const Framebuffer& g) { EXPECT_EQ(count(g, 9), 0); }},
        {"elliptical arc: ends where the angles say",
         [](Framebuffer& g) {
             g.set_color(5);
             g.ellipse(200, 200, 0, 180, 40, 20);
         },
         [](const Framebuffer& g) {
             // Angle 0 points right, at 200 + 40 = 240, and the arc runs over the top to 180
             // degrees at 200 - 40 = 160. Since y grows downwards, the top is at 200 - 20 = 180
             // and no pixel may lie below row 200.
             EXPECT_EQ(g.arc_start().x, 240);
             EXPECT_EQ(g.arc_start().y, 200);
             EXPECT_EQ(g.arc_end().x, 160);
             EXPECT_EQ(g.pixel(200, 180), 5);  // the top
             EXPECT_EQ(count(g, 5, 0, 201, 639, 479), 0);
         }},
        {"one triplex glyph at size 4",
         [](Framebuffer& g) {
             g.set_color(15);
             g.set_text_style(TRIPLEX_FONT, 4);
             g.set_text_justify(LEFT_TEXT, TOP_TEXT);
             EXPECT_EQ(g.text_width("H"), 19);  // 24 font units at 0.8 pixels each
             EXPECT_EQ(g.text_height("H"), 23);
             g.out_text_xy(100, 100, "H");
         },
         [](const Framebuffer& g) {
             // capitals rise 21 units from the baseline, 22 below the top
             EXPECT_EQ(count(g, 15, 0, 0, 639, 99) + count(g, 15, 0, 119, 639, 479), 0);
             // With a width of 19 the cell covers columns 100 to 118. The strokes stay inside it
             // and leave column 100 itself empty as well.
             EXPECT_EQ(count(g, 15, 0, 0, 100, 479) + count(g, 15, 119, 0, 639, 479), 0);
             EXPECT_GT(count(g, 15), 60);
         }},
        {"one small-font glyph at the user scale, centred on its bottom",
         [](Framebuffer& g) {
             g.set_color(15);
             g.set_text_style(SMALL_FONT, USER_CHAR_SIZE);
             g.set_user_char_size(1, 1, 2, 1);  // twice as tall as the design size
             g.set_text_justify(CENTER_TEXT, BOTTOM_TEXT);
             // Sizes are rounded to the nearest pixel: 22 * 0.3 = 6.6 gives 7, and 29 * 0.6 = 17.4
             // gives 17.
             EXPECT_EQ(g.text_width("H"), 7);    // 22 units at 0.3
             EXPECT_EQ(g.text_height("H"), 17);  // 29 units at 0.6
             g.out_text_xy(300, 300, "H");
         },
         [](const Framebuffer& g) {
             EXPECT_GT(count(g, 15), 15);
             // The box comes from the anchor (300, 300): half the width of 7 to the left starts at
             // 297, and the height of 17 upwards starts at 283.
             EXPECT_EQ(count(g, 15, 297, 283, 304, 300), count(g, 15));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own surface, since the checks count colours over the whole of it and
        // expect 0 wherever the case did not draw.
        Framebuffer g(VGA);
        c.draw(g);
        c.check(g);
    }
}

TEST(Graphics, AdapterClassesAndPalette) {
    EXPECT_EQ(Framebuffer(VGA).height(), 480);
    EXPECT_EQ(Framebuffer(EGA).height(), 350);
    EXPECT_EQ(Framebuffer(CGA).height(), 200);
    EXPECT_EQ(Framebuffer(HERCMONO).width(), 720);
    // An unsupported adapter still gives an object, and valid() is how a caller finds out.
    EXPECT_FALSE(Framebuffer(IBM8514).valid());

    Framebuffer cga(CGA);  // two colours: everything but black is lit
    cga.put_pixel(0, 0, 14);
    EXPECT_EQ(cga.pixel(0, 0), 1);

    Framebuffer vga(VGA);
    EXPECT_EQ(vga.palette()[4], (Rgb6{42, 0, 0}));
    // Versions are compared and not tested for a fixed number: a palette change must raise
    // version(), while pixels_version() stays as it was. A viewer can so tell a change of colour
    // from a change of picture.
    uint64_t v = vga.version();
    vga.set_rgb_palette(4, 61, 40, 0);
    EXPECT_EQ(vga.palette()[4], (Rgb6{61, 40, 0}));
    EXPECT_GT(vga.version(), v);
    EXPECT_EQ(vga.pixels_version(), 0u);  // the pixels did not change
    // All six bits set means full strength in each channel, 63 of 63.
    vga.set_palette(1, 0x3F);
    EXPECT_EQ(vga.palette()[1], (Rgb6{63, 63, 63}));
}

// The title code draws through one shared framebuffer pointer, and the framebuffers here are
// locals of the tests. TearDown therefore clears the pointer after each test, even one that
// stopped early. A failed font registration in SetUp keeps the test body from running.
class TitlePages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(register_fonts()); }
    void TearDown() override { tool::use_framebuffer(nullptr); }

    // The page drawn on a fresh framebuffer of the adapter class, no key.
    static uint64_t draw(int adapter, tool::TitleArt art, Framebuffer* out = nullptr) {
        Headless hl;
        Framebuffer fb(adapter);
        // The pointer has to be set before title_screen runs, and it is cleared again below before
        // fb goes out of scope.
        tool::use_framebuffer(&fb);
        tool::title_page page{art, art == tool::TitleArt::glowing_trace ? "Heater Sizer" : "Ohmtable",
                              {"Kavex Products, Inc.", "one", "two", "three", "four", "Press a key . . ."},
                              {},
                              nullptr};
        EXPECT_EQ(hl.run([&] { tool::title_screen(page); }), 0);
        tool::use_framebuffer(nullptr);
        // The caller gets a copy, because fb ends with this call.
        if (out) *out = fb;
        return fnv(fb);
    }
};

TEST_F(TitlePages, LogoWidthFollowsTheGlyphsAndSpacing) {
    // K 0.78, A 0.85, V 0.85, E 0.68, X 0.85 of the size, and four gaps of 0.2
    EXPECT_EQ(tool::kavex_width(100), 78 + 85 + 85 + 68 + 85 + 80);
    // Each glyph is cut to whole pixels on its own: 7.8 gives 7, 8.5 gives 8 and 6.8 gives 6. That
    // makes 37, plus four gaps of 2, so 45. Cutting only the sum of 48.1 would give 48.
    EXPECT_EQ(tool::kavex_width(10), 7 + 8 + 8 + 6 + 8 + 8);
}

TEST_F(TitlePages, AGlyphOffTheScreenDrawsNothingButKeepsItsWidth) {
    Headless hl;
    Framebuffer fb(VGA);
    tool::use_framebuffer(&fb);
    // The result counts a gap after the last letter too: 401 for the letters and five gaps of 20
    // make 501, where kavex_width has four gaps. Here 950 + 100 = 1050 is past the limit, yet the
    // advance is the full one.
    EXPECT_EQ(tool::draw_kavex(0, 950, 100, 1), tool::kavex_width(100) - 80 + 100);  // y + size >= 1024
    EXPECT_EQ(count(fb, 0), fb.width() * fb.height());
    // The same logo at the top of the screen does leave pixels, so the blank result above comes
    // from the position alone.
    tool::draw_kavex(0, 0, 100, 1);
    EXPECT_GT(count(fb, tool::tcolor), 3000);
}

TEST_F(TitlePages, GoldenChecksumPerAdapterClass) {
    using tool::TitleArt;
    struct Case {
        int adapter;
        TitleArt art;
        uint64_t sum;
    };
    // Both pages on four adapter classes. A sum covers each pixel and palette entry, so any
    // intended change to the drawing needs new values here.
    const Case cases[] = {
        {VGA, TitleArt::glowing_trace, 10694838829795119852ull},
        {EGA, TitleArt::glowing_trace, 6896603450729367318ull},
        {CGA, TitleArt::glowing_trace, 5565945591177749577ull},
        {HERCMONO, TitleArt::glowing_trace, 3355538745700125226ull},
        {VGA, TitleArt::ray_fan, 7324409320845461408ull},
        {EGA, TitleArt::ray_fan, 1159179966551046057ull},
        {CGA, TitleArt::ray_fan, 4122613757690445827ull},
        {HERCMONO, TitleArt::ray_fan, 9608992582375009458ull},
    };
    for (const Case& c : cases) EXPECT_EQ(draw(c.adapter, c.art), c.sum) << c.adapter << " " << static_cast<int>(c.art);
}

TEST_F(TitlePages, ColourRulesPerAdapter) {
    // Each draw below overwrites fb with its own surface, so the adapter given here does not
    // matter.
    Framebuffer fb(VGA);
    draw(CGA, tool::TitleArt::ray_fan, &fb);
    // These colours are variables shared by the title code. They still hold the values of the CGA
    // page after draw has returned, so they must be read before the next draw.
    EXPECT_EQ(tool::Yellow, 1);
    EXPECT_EQ(tool::Gray, 0);
    // ASSERT stops at the first wrong pixel, where EXPECT could print one failure for every pixel
    // of the surface.
    for (uint8_t p : fb.pixels()) ASSERT_LE(p, 1);

    draw(EGA, tool::TitleArt::glowing_trace, &fb);
    EXPECT_EQ(fb.palette()[4], (Rgb6{42, 0, 0}));  // only VGA touches the palette
    EXPECT_EQ(tool::head_size, 6);
    draw(CGA, tool::TitleArt::glowing_trace, &fb);
    EXPECT_EQ(tool::head_size, 4);  // 200 lines
    draw(VGA, tool::TitleArt::glowing_trace, &fb);
    EXPECT_EQ(fb.palette()[4], (Rgb6{60, 39, 0}));  // where the warm-up glow ended
}
