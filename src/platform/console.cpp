/*
 * Keeps a DOS-style text console on top of the shared cell array. The state in st holds the
 * window, the cursor relative to it, the attribute and half of an extended key. Output functions
 * write cells into video, and those that move the cursor end in sync_cursor, which passes the
 * position on through video_cursor; drawing on the real terminal is not done here. Text output
 * stays inside the window, while the rectangle functions take screen coordinates and ignore it.
 * Keys come from the front end.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/frontend.h"
#include "platform/video.h"

namespace conio {

using platform::Cell;
using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;
using platform::video;
using platform::video_cursor;

namespace {

struct State {
    int left = 1, top = 1, right = SCREEN_COLS, bottom = SCREEN_ROWS;
    int x = 1, y = 1;  // cursor inside the window, 1-based
    int attr = 0x07;
    int pending = -1;  // the scan code of an extended key whose 0 was read, else -1
};
State st;

// Window edge and cursor are both 1-based and video_cursor is 0-based, hence the 2: with left 10
// and x 5 the column is 13.
void sync_cursor() {
    video_cursor.col = st.left + st.x - 2;
    video_cursor.row = st.top + st.y - 2;
}

bool rect_ok(int l, int t, int r, int b) {
    return l >= 1 && t >= 1 && r <= SCREEN_COLS && b <= SCREEN_ROWS && l <= r && t <= b;
}

void scroll_window_up() {
    // Runs from the top down so that each row is read before it is overwritten. In a one-row
    // window nothing is copied and the row is just blanked.
    for (int row = st.top; row < st.bottom; ++row)
        for (int col = st.left; col <= st.right; ++col)
            video[row - 1][col - 1] = video[row][col - 1];
    for (int col = st.left; col <= st.right; ++col)
        video[st.bottom - 1][col - 1] = Cell{' ', static_cast<uint8_t>(st.attr)};
}

void line_feed() {
    // On the bottom row the cursor stays where it is and the text moves up instead.
    if (st.top + st.y - 1 < st.bottom)
        ++st.y;
    else
        scroll_window_up();
}

}  // namespace

void gotoxy(int x, int y) {
    // A position outside the window is ignored and the cursor keeps its old place.
    if (x < 1 || y < 1 || x > st.right - st.left + 1 || y > st.bottom - st.top + 1) return;
    st.x = x;
    st.y = y;
    sync_cursor();
}

int wherex() { return st.x; }
int wherey() { return st.y; }
void textattr(int attr) { st.attr = attr & 0xFF; }
int gettextattr() { return st.attr; }

void window(int left, int top, int right, int bottom) {
    if (!rect_ok(left, top, right, bottom)) return;
    st.left = left;
    st.top = top;
    st.right = right;
    st.bottom = bottom;
    // Comes after the new edges are set, because gotoxy checks against them and works out the
    // screen position from them.
    gotoxy(1, 1);
}

void clrscr() {
    for (int row = st.top; row <= st.bottom; ++row)
        for (int col = st.left; col <= st.right; ++col)
            video[row - 1][col - 1] = Cell{' ', static_cast<uint8_t>(st.attr)};
    gotoxy(1, 1);
}

void clreol() {
    // Row and column are turned into 1-based screen coordinates; the cursor itself does not move.
    int row = st.top + st.y - 1;
    for (int col = st.left + st.x - 1; col <= st.right; ++col)
        video[row - 1][col - 1] = Cell{' ', static_cast<uint8_t>(st.attr)};
}

void putch(int c) {
    uint8_t ch = static_cast<uint8_t>(c);
    switch (ch) {
    // A newline also returns to column 1, and on the bottom row it does scroll, unlike an ordinary
    // character in the last cell.
    case '\n':
        st.x = 1;
        line_feed();
        break;
    case '\r': st.x = 1; break;
    case '\a': break;
    // Moves back without erasing, and stops at the window's left edge.
    case '\b':
        if (st.x > 1) --st.x;
        break;
    default:
        video[st.top + st.y - 2][st.left + st.x - 2] = Cell{ch, static_cast<uint8_t>(st.attr)};
        if (st.left + st.x - 1 < st.right) {
            ++st.x;
        } else if (st.top + st.y - 1 < st.bottom) {
            st.x = 1;
            ++st.y;
        }
        // The last cell of the window never scrolls it: a title on the
        // bottom frame line must not push the screen up.
    }
    sync_cursor();
}

void cputs(const char* s) {
    while (*s) putch(static_cast<uint8_t>(*s++));
}

int cprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring pass uses up ap, so the second pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        return n;
    }
    // One byte more than n, for the terminator that vsnprintf writes; the loop below does not
    // print it.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    for (int i = 0; i < n; ++i) putch(static_cast<uint8_t>(buf[static_cast<size_t>(i)]));
    return n;
}

bool gettext(int left, int top, int right, int bottom, void* dest) {
    // A bad rectangle leaves dest untouched. A good one needs two bytes for each cell, so the full
    // screen takes 80 * 25 * 2 = 4000.
    if (!rect_ok(left, top, right, bottom)) return false;
    auto* out = static_cast<uint8_t*>(dest);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            const Cell& c = video[row - 1][col - 1];
            *out++ = c.ch;
            *out++ = c.attr;
        }
    return true;
}

bool puttext(int left, int top, int right, int bottom, const void* src) {
    if (!rect_ok(left, top, right, bottom)) return false;
    auto* in = static_cast<const uint8_t*>(src);
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            video[row - 1][col - 1] = Cell{in[0], in[1]};
            in += 2;
        }
    return true;
}

bool movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
    int w = right - left, h = bottom - top;
    if (!rect_ok(left, top, right, bottom) || !rect_ok(destleft, desttop, destleft + w, desttop + h))
        return false;
    // Going through a buffer lets source and destination overlap. Both rectangles are checked
    // first, so a failed move changes nothing.
    std::vector<uint8_t> buf(static_cast<size_t>((w + 1) * (h + 1) * 2));
    gettext(left, top, right, bottom, buf.data());
    puttext(destleft, desttop, destleft + w, desttop + h, buf.data());
    return true;
}

int getch() {
    // The second half of an extended key must go out before another key is asked for, or its scan
    // code would be lost.
    if (st.pending >= 0) {
        int c = st.pending;
        st.pending = -1;
        return c;
    }
    int key = platform::frontend().next_key();
    // The low byte holds the character and the next byte the scan code: 0x4800 returns 0 now and
    // 0x48 on the following call.
    if (key & 0xFF) return key & 0xFF;
    st.pending = (key >> 8) & 0xFF;
    return 0;
}

// A stored scan code counts as waiting input, so a caller that polls between the two halves still
// sees the second.
bool kbhit() { return st.pending >= 0 || platform::frontend().key_waiting(); }

// st.x, st.y and a pending scan code are kept; sync_cursor then places the same x and y against
// the full-screen edges.
void textmode_reset() {
    st.left = st.top = 1;
    st.right = SCREEN_COLS;
    st.bottom = SCREEN_ROWS;
    st.attr = 0x07;
    video_cursor.visible = true;
    sync_cursor();
}

void set_cursor_visible(bool on) { video_cursor.visible = on; }

void reset() {
    // Replaces the whole state, the pending scan code included; the cells in video stay as they
    // are.
    st = State{};
    sync_cursor();
    video_cursor.visible = true;
    platform::video_bar = {};
}

}  // namespace conio
