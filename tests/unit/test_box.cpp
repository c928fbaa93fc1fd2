#include <cstdlib>
#include <cstring>
#include <string>

#include "tool/kbd.h"
#include "toolkit_fixture.h"

using namespace tool;
using platform::video;

namespace {

uint8_t ch(int col, int row) { return video[row - 1][col - 1].ch; }

}  // namespace

class Box : public Toolkit {};

TEST_F(Box, OpenWindowDrawsFrameTitlesAndBlankInterior) {
    fill_pattern();
    ScreenCopy before;
    openwindow(10, 5, 30, 12, "Title", "Sub");

    ASSERT_EQ(nwind, 1);
    const window& w = windlist[0];
    EXPECT_EQ(w.x1, 10);
    EXPECT_EQ(w.x2, 30);
    EXPECT_EQ(w.y1, 5);
    EXPECT_EQ(w.y2, 12);
    ASSERT_NE(w.ptr, nullptr);
    // The saved block is the rectangle as it was, row by row, char then attr.
    EXPECT_EQ(w.ptr[0], before.cells[4][9].ch);
    EXPECT_EQ(w.ptr[1], before.cells[4][9].attr);
    size_t last = (21 * 8 - 1) * 2;
    EXPECT_EQ(w.ptr[last], before.cells[11][29].ch);
    EXPECT_EQ(w.ptr[last + 1], before.cells[11][29].attr);

    EXPECT_EQ(ch(10, 5), 0xDA);
    EXPECT_EQ(ch(30, 5), 0xBF);
    EXPECT_EQ(ch(10, 12), 0xC0);
    EXPECT_EQ(ch(30, 12), 0xD9);
    EXPECT_EQ(ch(10, 8), 0xB3);
    EXPECT_EQ(ch(30, 8), 0xB3);
    EXPECT_EQ(ch(11, 5), 0xC4);
    EXPECT_EQ(ch(29, 12), 0xC4);

    // xlen 21: the title starts at 10 + (21 - 5) / 2, the subtitle at 10 + 18 / 2.
    EXPECT_EQ(text(18, 5, 5), "Title");
    EXPECT_EQ(ch(17, 5), 0xC4);
    EXPECT_EQ(ch(23, 5), 0xC4);
    EXPECT_EQ(text(19, 12, 3), "Sub");
    for (int x = 18; x < 23; ++x) EXPECT_EQ(attr(x, 5), BOXHI);
    for (int x = 19; x < 22; ++x) EXPECT_EQ(attr(x, 12), BOXHI);
    EXPECT_EQ(attr(17, 5), BOX);

    for (int y = 6; y <= 11; ++y) EXPECT_EQ(text(11, y, 19), std::string(19, ' ')) << "row " << y;
    for (int y = 5; y <= 12; ++y)
        for (int x = 10; x <= 30; ++x)
            if (!((y == 5 && x >= 18 && x < 23) || (y == 12 && x >= 19 && x < 22))) {
                ASSERT_EQ(attr(x, y), BOX) << x << "," << y;
            }

    // Nothing outside the rectangle changed, and the console is full screen again.
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            if (x < 10 || x > 30 || y < 5 || y > 12) {
                ASSERT_EQ(video[y - 1][x - 1], before.cells[y - 1][x - 1]) << x << "," << y;
            }
    conio::gotoxy(80, 25);
    EXPECT_EQ(conio::wherex(), 80);
    EXPECT_EQ(conio::wherey(), 25);

    closewindow();
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(before.first_difference(), "");
}

TEST_F(Box, NestedWindowsCloseBackToEachEarlierScreen) {
    fill_pattern();
    putattr(BOXHI, 20, 8, 40, 8);  // highlighted cells under both windows
    ScreenCopy original;

    openwindow(5, 3, 50, 15, "Outer", "");
    putattr(BOXREV, 10, 7, 30, 7);  // a bar laid inside the outer window
    ScreenCopy with_outer;

    openwindow(25, 6, 70, 20, "Inner", "");
    ScreenCopy with_inner;
    openwindow(1, 1, 80, 25, "", "");
    EXPECT_EQ(nwind, 3);

    closewindow();
    EXPECT_EQ(with_inner.first_difference(), "");
    closewindow();
    EXPECT_EQ(with_outer.first_difference(), "");
    closewindow();
    EXPECT_EQ(original.first_difference(), "");
    EXPECT_EQ(attr(21, 9), BOXHI);
}

TEST_F(Box, StackHoldsTenWindowsAndIgnoresMore) {
    for (int i = 0; i < MAX_WINDOWS; ++i) openwindow(1 + i, 1 + i, 20 + i, 10 + i, "", "");
    EXPECT_EQ(nwind, 10);
    ScreenCopy full;
    openwindow(40, 12, 70, 20, "Eleventh", "");
    EXPECT_EQ(nwind, 10);
    EXPECT_EQ(full.first_difference(), "");

    close_all_windows();
    EXPECT_EQ(nwind, 0);
    ScreenCopy empty;
    closewindow();  // ignored on an empty stack
    EXPECT_EQ(nwind, 0);
    EXPECT_EQ(empty.first_difference(), "");
}

TEST_F(Box, RefusedGeometryDrawsAndPushesNothing) {
    struct {
        int x1, y1, x2, y2;
    } bad[] = {
        {1, 0, 10, 5},   {1, 1, 10, 26}, {0, 1, 10, 5},  {70, 1, 81, 5},
        {10, 5, 10, 9},  // one column
        {10, 5, 20, 5},  // one row
        {20, 5, 10, 9},  // reversed
    };
    fill_pattern();
    ScreenCopy before;
    for (auto b : bad) {
        openwindow(b.x1, b.y1, b.x2, b.y2, "T", "S");
        EXPECT_EQ(nwind, 0) << b.x1 << "," << b.y1 << "-" << b.x2 << "," << b.y2;
    }
    EXPECT_EQ(before.first_difference(), "");
}

TEST_F(Box, WindowsWithoutInteriorLeaveTheRestOfTheScreen) {
    // 2x2 is four corners; 3x2 and 2x3 have a frame line but no interior.
    struct {
        int x1, y1, x2, y2;
    } sizes[] = {{5, 5, 6, 6}, {5, 5, 7, 6}, {5, 5, 6, 7}};
    for (auto s : sizes) {
        reset();
        fill_pattern();
        ScreenCopy before;
        openwindow(s.x1, s.y1, s.x2, s.y2, "", "");
        ASSERT_EQ(nwind, 1);
        EXPECT_EQ(ch(s.x1, s.y1), 0xDA);
        EXPECT_EQ(ch(s.x2, s.y1), 0xBF);
        EXPECT_EQ(ch(s.x1, s.y2), 0xC0);
        EXPECT_EQ(ch(s.x2, s.y2), 0xD9);
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x)
                if (x < s.x1 || x > s.x2 || y < s.y1 || y > s.y2) {
                    ASSERT_EQ(video[y - 1][x - 1], before.cells[y - 1][x - 1])
                        << x << "," << y << " for " << s.x2 - s.x1 + 1 << "x" << s.y2 - s.y1 + 1;
                }
        closewindow();
        EXPECT_EQ(before.first_difference(), "");
    }
}

TEST_F(Box, TitleMustBeShorterThanWidthLessOneSubtitleMayEqualIt) {
    // xlen 10: a 9-character title is dropped, an 8-character one shown.
    openwindow(11, 3, 20, 8, "123456789", "abcdefghi");
    EXPECT_EQ(text(11, 3, 10), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    // The subtitle starts on the lower-left corner.
    EXPECT_EQ(text(11, 8, 10), "abcdefghi\xD9");
    EXPECT_EQ(attr(11, 8), BOXHI);
    closewindow();

    openwindow(11, 3, 20, 8, "12345678", "abcdefghij");
    EXPECT_EQ(text(11, 3, 10), "\xDA" "12345678\xBF");
    EXPECT_EQ(text(11, 8, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(Box, WindowOnTheLastRowAndColumnDoesNotScroll) {
    fill_pattern();
    ScreenCopy before;
    openwindow(61, 20, 80, 25, "", "Bottom right corner");  // 19 = xlen - 1
    EXPECT_EQ(text(61, 25, 20), "Bottom right corner\xD9");
    EXPECT_EQ(video[18][0], before.cells[18][0]);
    EXPECT_EQ(video[0][0], before.cells[0][0]);
    closewindow();
    EXPECT_EQ(before.first_difference(), "");
}

TEST_F(Box, PutattrSwapsHighlightPartnersAndLeavesCharacters) {
    fill_pattern();
    ScreenCopy chars;
    // One row: BOXHI, BOXREVHI, an unrelated attribute, BOX.
    int cells[] = {BOXHI, BOXREVHI, 0x1E, BOX};
    auto lay = [&] {
        for (int i = 0; i < 4; ++i) video[3][10 + i].attr = static_cast<uint8_t>(cells[i]);
    };
    auto row = [&] {
        std::vector<int> r;
        for (int i = 0; i < 4; ++i) r.push_back(video[3][10 + i].attr);
        return r;
    };

    lay();
    putattr(BOXREV, 10, 3, 13, 3);
    EXPECT_EQ(row(), (std::vector<int>{BOXREVHI, BOXREV, BOXREV, BOXREV}));
    putattr(BOX, 10, 3, 13, 3);
    EXPECT_EQ(row(), (std::vector<int>{BOXHI, BOX, BOX, BOX}));

    lay();
    putattr(BOX, 10, 3, 13, 3);
    EXPECT_EQ(row(), (std::vector<int>{BOX, BOXHI, BOX, BOX}));

    lay();
    putattr(MESSAGE, 10, 3, 13, 3);
    EXPECT_EQ(row(), (std::vector<int>{MESSAGE, MESSAGE, MESSAGE, MESSAGE}));

    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(video[r][c].ch, chars.cells[r][c].ch);
}

TEST_F(Box, PutattrRectangleIsZeroBasedAndInclusive) {
    putattr(0x5A, 2, 3, 6, 5);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            bool inside = r >= 3 && r <= 5 && c >= 2 && c <= 6;
            ASSERT_EQ(video[r][c].attr, inside ? 0x5A : 0x07) << c << "," << r;
        }
    putattr(0x5A, 0, 0, 79, 24);
    EXPECT_EQ(video[24][79].attr, 0x5A);
}

TEST_F(Box, PutattrComparesWithTheSchemesCoincidingValues) {
    // Colour: MAIN and MAINHI are BOX and BOXHI, so a main-screen highlight
    // survives a bar laid over it.
    video[0][0].attr = static_cast<uint8_t>(MAINHI);
    putattr(BOXREV, 0, 0, 1, 0);
    EXPECT_EQ(video[0][0].attr, BOXREVHI);
    putattr(MAIN, 0, 0, 1, 0);
    EXPECT_EQ(video[0][0].attr, MAINHI);
    EXPECT_EQ(video[0][1].attr, MAIN);

    // Monochrome: NORMAL is BOXREV, so laying NORMAL turns BOXHI to BOXREVHI.
    set_mono_scheme();
    video[1][0].attr = static_cast<uint8_t>(BOXHI);
    putattr(NORMAL, 0, 1, 1, 1);
    EXPECT_EQ(video[1][0].attr, 0x70);
    EXPECT_EQ(video[1][1].attr, 0x78);
    putattr(BOX, 0, 1, 1, 1);
    EXPECT_EQ(video[1][0].attr, 0x0A);
    EXPECT_EQ(video[1][1].attr, 0x02);
}

TEST_F(Box, ScrputboxWritesEachStylesCharactersOnly) {
    const uint8_t want[4][6] = {
        // ul, ur, ll, lr, horizontal, vertical
        {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
        {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
        {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
        {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
    };
    for (int style = 0; style < 4; ++style) {
        reset();
        fill_pattern();
        ScreenCopy before;
        scrputbox(2, 5, 6, 12, style);  // rows 2..6, columns 5..12, 0-based
        auto c = [](int col, int row) { return video[row][col].ch; };
        EXPECT_EQ(c(5, 2), want[style][0]) << style;
        EXPECT_EQ(c(12, 2), want[style][1]) << style;
        EXPECT_EQ(c(5, 6), want[style][2]) << style;
        EXPECT_EQ(c(12, 6), want[style][3]) << style;
        for (int col = 6; col < 12; ++col) {
            EXPECT_EQ(c(col, 2), want[style][4]) << style;
            EXPECT_EQ(c(col, 6), want[style][4]) << style;
        }
        for (int row = 3; row < 6; ++row) {
            EXPECT_EQ(c(5, row), want[style][5]) << style;
            EXPECT_EQ(c(12, row), want[style][5]) << style;
        }
        for (int r = 0; r < 25; ++r)
            for (int col = 0; col < 80; ++col) {
                bool frame = (r == 2 || r == 6) ? col >= 5 && col <= 12 : (r > 2 && r < 6 && (col == 5 || col == 12));
                ASSERT_EQ(video[r][col].attr, before.cells[r][col].attr);
                if (!frame) {
                    ASSERT_EQ(video[r][col].ch, before.cells[r][col].ch) << col << "," << r;
                }
            }
    }
}

TEST_F(Box, SchemesHoldTheirTenAttributes) {
    struct Scheme {
        int main, mainhi, box, boxhi, boxrev, boxrevhi, message, messagehi, normal, normalhi;
    };
    auto now = [] { return Scheme{MAIN, MAINHI, BOX, BOXHI, BOXREV, BOXREVHI, MESSAGE, MESSAGEHI, NORMAL, NORMALHI}; };
    auto same = [](Scheme a, Scheme b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Scheme colour{0x71, 0x74, 0x71, 0x74, 0x47, 0x4B, 0x31, 0x3B, 0x17, 0x1C};
    const Scheme mono{0x12, 0x1A, 0x02, 0x0A, 0x78, 0x70, 0x22, 0x2A, 0x78, 0x78};

    set_mono_scheme();
    EXPECT_TRUE(same(now(), mono));
    set_color_scheme();
    EXPECT_TRUE(same(now(), colour));

    using platform::ColorMode;
    struct {
        ColorMode mode;
        bool colour;
    } modes[] = {{ColorMode::truecolor, true}, {ColorMode::xterm256, true}, {ColorMode::ansi16, true},
                 {ColorMode::ansi8, true},     {ColorMode::mono, false}};
    for (auto m : modes) {
        if (m.colour)
            set_mono_scheme();
        else
            set_color_scheme();
        platform::Headless hl({}, m.mode);
        color();
        EXPECT_TRUE(same(now(), m.colour ? colour : mono)) << static_cast<int>(m.mode);
    }
}

namespace {
void* no_memory(size_t) { return nullptr; }
size_t asked = 0;
void* counting(size_t n) {
    asked = n;
    return std::malloc(n);
}
struct AllocatorGuard {
    void* (*saved)(size_t) = malloc1_allocator;
    ~AllocatorGuard() { malloc1_allocator = saved; }
};
}  // namespace

TEST_F(Box, Malloc1ReturnsTheAllocatorsBlock) {
    AllocatorGuard guard;
    malloc1_allocator = counting;
    void* p = malloc1(300);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(asked, 300u);
    std::free(p);
    p = malloc1(0);  // never null, even for nothing
    EXPECT_NE(p, nullptr);
    std::free(p);

    // Windows take their saved cells from it: 2 bytes a cell, frame included.
    openwindow(1, 1, 10, 4, "", "");
    EXPECT_EQ(asked, 80u);
}

TEST_F(Box, Malloc1OutOfMemoryShowsTheMessageAndEndsOnAWaitingKey) {
    AllocatorGuard guard;
    malloc1_allocator = no_memory;
    fill_pattern();
    conio::textattr(0x07);
    platform::Headless hl({'x'});
    bool returned = false;
    int status = hl.run([&] {
        malloc1(100);
        returned = true;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(hl.end_message(), "Insufficient memory.");
    EXPECT_FALSE(returned);
    EXPECT_EQ(hl.keys_left(), 1u);  // the key is waited for, not read
    EXPECT_EQ(text(1, 1, 80), "Insufficient memory.  Press a key to exit." + std::string(38, ' '));
    for (int y = 2; y <= 25; ++y) ASSERT_EQ(text(1, y, 80), std::string(80, ' ')) << "row " << y;
}

TEST_F(Box, Malloc1OutOfMemoryWaitsForAKey) {
    AllocatorGuard guard;
    malloc1_allocator = no_memory;
    platform::Headless hl(std::vector<int>{});
    EXPECT_EQ(hl.run([] { malloc1(100); }), -1);  // still waiting when the script ran dry
    EXPECT_EQ(text(1, 1, 20), "Insufficient memory.");
}

TEST_F(Box, KeyReadRules) {
    struct Case {
        std::vector<int> script;
        int getkey;   // GETKEY's result
        int kbdgetc;  // KbdGetC's result
        size_t left_getkey, left_kbdgetc;
    } cases[] = {
        {{'a'}, 'a', 'a', 0, 0},
        {{'A'}, 'A', 'A', 0, 0},  // no case lowering here
        {{KEY_ENTER}, 13, 13, 0, 0},
        {{KEY_UP}, 0x4800, 0x4800, 0, 0},
        {{KEY_F10}, 0x4400, 0x4400, 0, 0},
        {{KEY_ALT_Q}, 0x1000, 0x1000, 0, 0},
        // A high first byte is a key of its own for GETKEY, a lead-in for KbdGetC.
        {{0xE0, 'H'}, 0xE0, 0x4800, 1, 0},
        {{0x80, 'P'}, 0x80, 0x5000, 1, 0},
        // A scan code of 128 or more is taken as signed by KbdGetC.
        {{0x8500}, 0x8500, -123 * 256, 0, 0},
        {{0xE0, 0xE0}, 0xE0, -32 * 256, 1, 0},
    };
    for (const Case& c : cases) {
        int got = 0;
        {
            conio::reset();
            platform::Headless hl(c.script);
            EXPECT_EQ(hl.run([&] { got = GETKEY(); }), 0);
            EXPECT_EQ(got, c.getkey) << std::hex << c.script[0];
            EXPECT_EQ(hl.keys_left(), c.left_getkey);
        }
        {
            conio::reset();
            platform::Headless hl(c.script);
            EXPECT_EQ(hl.run([&] { got = KbdGetC(); }), 0);
            EXPECT_EQ(got, c.kbdgetc) << std::hex << c.script[0];
            EXPECT_EQ(hl.keys_left(), c.left_kbdgetc);
        }
    }
}

TEST_F(Box, KbdGetCWaitsForTheSecondByte) {
    platform::Headless hl({0xE0});
    EXPECT_EQ(hl.run([] { KbdGetC(); }), -1);
}
