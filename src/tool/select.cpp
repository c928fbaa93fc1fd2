#include "tool/select.h"

#include <cctype>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"
#include "tool/keys.h"

namespace tool {

ExtraStyle select_extra_style = ExtraStyle::key_source;

int ret0(int) { return 0; }

int drawscreen(int x1, int y1, int start, int top, int nlines, int* index, show_fn show) {
    conio::textattr(BOX);
    if (start < 0) start = 0;
    if (start + nlines > top) start = top - nlines;
    for (int i = 0; i < nlines; ++i) {
        conio::gotoxy(x1, y1 + i);
        int r = show(start + i);
        if (r >= 0 && r <= 2) index[i] = r;
    }
    return start;
}

int select(int x1, int y1, int start, int top, int nlines, int len, show_fn show, const int* choice,
           extra_fn extra) {
    using platform::SCREEN_COLS, platform::SCREEN_ROWS;
    if (nlines < 2 || x1 + len > SCREEN_COLS + 1 || y1 + nlines > SCREEN_ROWS + 1 || top < nlines ||
        nlines > SCREEN_ROWS)
        return -1;
    int index[SCREEN_ROWS] = {};
    int first = drawscreen(x1, y1, start, top, nlines, index, show);
    int line = start - first;
    if (line < 0) line = 0;
    if (line > nlines - 1) line = nlines - 1;

    auto bar = [&](int attr) { putattr(attr, x1 - 1, y1 + line - 1, x1 + len - 2, y1 + line - 1); };

    for (;;) {
        if (extra && select_extra_style == ExtraStyle::notify) extra(first + line);
        if (index[line] == 1) {
            if (line == nlines - 1)
                --line;
            else
                ++line;
        }
        bar(BOXREV);
        conio::gotoxy(1, 1);

        int key = 0;
        if (extra && select_extra_style == ExtraStyle::key_source) key = extra(first + line);
        if (key == 0) {
            key = GETKEY();
            if (key < 256) key = std::tolower(key);
        }
        bar(BOX);
        if (key & 0xFF) {
            int low = key & 0xFF;
            if (std::isalpha(low)) key = (key & ~0xFF) | std::tolower(low);
        }

        for (int i = 0; choice && choice[i] != 0; ++i)
            if (key == choice[i]) return i;

        // Moves the bar one step up; false when it cannot.
        auto step_up = [&]() {
            if (line > 0) {
                --line;
            } else if (first > 0) {
                conio::movetext(x1, y1, x1 + len - 1, y1 + nlines - 2, x1, y1 + 1);
                for (int i = nlines - 1; i > 0; --i) index[i] = index[i - 1];
                --first;
                conio::gotoxy(x1, y1);
                conio::textattr(BOX);
                index[0] = show(first);
            } else {
                return false;
            }
            return true;
        };
        auto step_down = [&]() {
            if (line < nlines - 1) {
                ++line;
            } else if (first + nlines == top) {
                return false;
            } else {
                conio::movetext(x1, y1 + 1, x1 + len - 1, y1 + nlines - 1, x1, y1);
                for (int i = 0; i < nlines - 1; ++i) index[i] = index[i + 1];
                ++first;
                conio::gotoxy(x1, y1 + nlines - 1);
                conio::textattr(BOX);
                index[nlines - 1] = show(first + nlines - 1);
            }
            return true;
        };

        switch (key) {
        case KEY_ENTER: return first + line;
        case KEY_ESC: return start;
        case KEY_UP:
            // Separators are passed over; a separator at the very top stays
            // under the bar until the next key moves it.
            while (step_up() && index[line] == 1) {
            }
            break;
        case KEY_DOWN:
            while (step_down() && index[line] == 1) {
            }
            break;
        case KEY_PGUP:
            if (first < nlines) line = 0;
            first = drawscreen(x1, y1, first - nlines + 1, top, nlines, index, show);
            break;
        case KEY_PGDN:
            if (first + nlines > top - 1) line = nlines - 1;
            first = drawscreen(x1, y1, first + nlines - 1, top, nlines, index, show);
            break;
        case KEY_HOME:
            first = drawscreen(x1, y1, 0, top, nlines, index, show);
            line = 0;
            break;
        case KEY_END:
            first = drawscreen(x1, y1, top - nlines, top, nlines, index, show);
            line = nlines - 1;
            break;
        default: break;
        }
    }
}

}  // namespace tool
