#include "tool/box.h"

#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/color.h"
#include "tool/toolkit.h"

namespace tool {

using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;
using platform::video;

window windlist[MAX_WINDOWS];
int nwind = 0;

const uint8_t ulcc[4] = {0xDA, 0xC9, 0xD5, 0xD6};
const uint8_t urcc[4] = {0xBF, 0xBB, 0xB8, 0xB7};
const uint8_t llcc[4] = {0xC0, 0xC8, 0xD4, 0xD3};
const uint8_t lrcc[4] = {0xD9, 0xBC, 0xBE, 0xBD};
const uint8_t hlc[4] = {0xC4, 0xCD, 0xCD, 0xC4};
const uint8_t vlc[4] = {0xB3, 0xBA, 0xB3, 0xBA};

void* (*malloc1_allocator)(size_t) = std::malloc;

void* malloc1(size_t size) {
    void* p = malloc1_allocator(size ? size : 1);
    if (p) return p;
    fatal_exit("Insufficient memory.", "  Press a key to exit.");
}

void openwindow(int x1, int y1, int x2, int y2, const char* title, const char* subtitle) {
    if (nwind == MAX_WINDOWS || y1 < 1 || y2 > SCREEN_ROWS || x1 < 1 || x2 > SCREEN_COLS) return;
    int xlen = x2 - x1 + 1, ylen = y2 - y1 + 1;
    if (xlen < 2 || ylen < 2) return;
    auto* block = static_cast<uint8_t*>(malloc1(static_cast<size_t>(xlen) * 2 * static_cast<size_t>(ylen)));
    window& w = windlist[nwind];
    w.x1 = static_cast<int16_t>(x1);
    w.x2 = static_cast<int16_t>(x2);
    w.y1 = static_cast<int16_t>(y1);
    w.y2 = static_cast<int16_t>(y2);
    w.ptr = block;
    conio::gettext(x1, y1, x2, y2, block);
    ++nwind;

    putattr(BOX, x1 - 1, y1 - 1, x2 - 1, y2 - 1);
    scrputbox(y1 - 1, x1 - 1, y2 - 1, x2 - 1, 0);

    conio::textattr(BOXHI);
    int tlen = static_cast<int>(std::strlen(title));
    if (tlen < xlen - 1) {
        conio::gotoxy(x1 + (xlen - tlen) / 2, y1);
        conio::cputs(title);
    }
    int slen = static_cast<int>(std::strlen(subtitle));
    if (slen <= xlen - 1) {
        conio::gotoxy(x1 + (xlen - slen) / 2, y2);
        conio::cputs(subtitle);
    }

    conio::textattr(BOX);
    if (xlen > 2 && ylen > 2) {
        conio::window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
        conio::clrscr();
    }
    conio::window(1, 1, SCREEN_COLS, SCREEN_ROWS);
}

void clear_window() {
    if (nwind == 0) return;
    const window& w = windlist[nwind - 1];
    conio::window(w.x1 + 1, w.y1 + 1, w.x2 - 1, w.y2 - 1);
    conio::textattr(BOX);
    conio::clrscr();
    conio::window(1, 1, SCREEN_COLS, SCREEN_ROWS);
}

void closewindow() {
    if (nwind == 0) return;
    --nwind;
    window& w = windlist[nwind];
    conio::puttext(w.x1, w.y1, w.x2, w.y2, w.ptr);
    std::free(w.ptr);
    w.ptr = nullptr;
}

void close_all_windows() {
    while (nwind > 0) closewindow();
}

void putattr(int attr, int x1, int y1, int x2, int y2) {
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > SCREEN_COLS - 1) x2 = SCREEN_COLS - 1;
    if (y2 > SCREEN_ROWS - 1) y2 = SCREEN_ROWS - 1;
    // The choice is made once, not per cell: the bar is painted on every key.
    auto each = [&](auto paint) {
        for (int row = y1; row <= y2; ++row)
            for (int col = x1; col <= x2; ++col) paint(video[row][col].attr);
    };
    if (attr == BOXREV)
        each([](uint8_t& a) { a = static_cast<uint8_t>(a == BOXHI ? BOXREVHI : BOXREV); });
    else if (attr == BOX)
        each([](uint8_t& a) { a = static_cast<uint8_t>(a == BOXREVHI ? BOXHI : BOX); });
    else
        each([v = static_cast<uint8_t>(attr)](uint8_t& a) { a = v; });
}

void scrputbox(int ulr, int ulc, int lrr, int lrc, int style) {
    if (style < 0 || style > 3 || ulr < 0 || ulc < 0 || lrr > SCREEN_ROWS - 1 || lrc > SCREEN_COLS - 1 || ulr > lrr || ulc > lrc)
        return;
    auto put = [](int r, int c, uint8_t ch) { video[r][c].ch = ch; };
    put(ulr, ulc, ulcc[style]);
    for (int c = ulc + 1; c < lrc; ++c) put(ulr, c, hlc[style]);
    put(ulr, lrc, urcc[style]);
    for (int r = ulr + 1; r < lrr; ++r) {
        put(r, ulc, vlc[style]);
        put(r, lrc, vlc[style]);
    }
    put(lrr, ulc, llcc[style]);
    for (int c = ulc + 1; c < lrc; ++c) put(lrr, c, hlc[style]);
    put(lrr, lrc, lrcc[style]);
}

}  // namespace tool
