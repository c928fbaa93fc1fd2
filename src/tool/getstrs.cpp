#include "tool/getstrs.h"

#include <cstring>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"

namespace tool {

namespace {

constexpr int COPY_SIZE = 80;
constexpr int MAX_FIELD = COPY_SIZE - 1;

int clamp_len(int maxlen) { return maxlen < 0 ? 0 : (maxlen > MAX_FIELD ? MAX_FIELD : maxlen); }

// A key that types a character: printable ASCII, or a character of code
// page 437 beyond it (accented letters, Greek, °), which the files hold as
// that byte. The caller's rules (file names, numbers) decide the rest.
bool typed_char(int key) { return (key >= 32 && key <= 126) || (key >= 0x80 && key <= 0xFF); }

// Copies s into the private copy, cut to maxlen; returns the length in use.
int load_copy(char* copy, const char* s, int maxlen) {
    int len = static_cast<int>(strnlen(s, static_cast<size_t>(maxlen)));
    std::memcpy(copy, s, static_cast<size_t>(len));
    copy[len] = '\0';
    return len;
}

}  // namespace

int getstring(int col, int row, int maxlen, char* s) {
    maxlen = clamp_len(maxlen);
    char copy[COPY_SIZE];
    s[maxlen + 1] = 1;
    bool fresh = true;
    int len = load_copy(copy, s, maxlen);

    conio::textattr(BOXREV);
    conio::gotoxy(col, row);
    if (len > 0) conio::cprintf("%-*.*s ", maxlen, maxlen, s);

    for (;;) {
        conio::gotoxy(col + len, row);
        int key = GETKEY();
        auto c = static_cast<unsigned char>(key & 0xFF);
        if (c == KEY_BACKSPACE) {
            if (len > 0) {
                fresh = false;
                s[maxlen + 1] = 0;
                copy[--len] = '\0';
                conio::textattr(BOXREV);
                conio::gotoxy(col + len, row);
                conio::putch(' ');
                conio::gotoxy(col + len, row);
            }
        } else if (typed_char(key)) {
            conio::textattr(BOXREV);
            if (fresh) {
                fresh = false;
                s[maxlen + 1] = 0;
                len = 0;
                conio::gotoxy(col, row);
                for (int i = 0; i < maxlen; ++i) conio::putch(' ');
            }
            if (len < maxlen) {
                conio::gotoxy(col + len, row);
                conio::putch(c);
                copy[len++] = static_cast<char>(c);
            }
        } else {
            copy[len] = '\0';
            if (c == KEY_ESC) {
                s[maxlen + 1] = 1;
            } else {
                std::memcpy(s, copy, static_cast<size_t>(len) + 1);
            }
            return key;
        }
    }
}

int getlongstring(int col, int row, int showlen, int maxlen, char* s) {
    maxlen = clamp_len(maxlen);
    char copy[COPY_SIZE];
    conio::textattr(BOXREV);
    s[maxlen + 1] = 1;
    int len = load_copy(copy, s, maxlen);

    for (;;) {
        int left = len - showlen + 2;
        conio::gotoxy(col, row);
        if (left > 0) {
            conio::putch(0x11);
        } else {
            conio::putch(' ');
            left = 0;
        }
        putxy(copy + left, col + 1, row);
        conio::gotoxy(col + 1 + (len - left), row);
        conio::putch(' ');
        conio::gotoxy(col + 1 + (len - left), row);

        int key = GETKEY();
        if (key == KEY_BACKSPACE) {
            if (len > 0) {
                s[maxlen + 1] = 0;
                copy[--len] = '\0';
            }
        } else if (key == KEY_ENTER || key == KEY_UP || key == KEY_DOWN) {
            std::memcpy(s, copy, static_cast<size_t>(len) + 1);
            return key;
        } else if (key == KEY_ESC) {
            s[maxlen + 1] = 1;
            return key;
        } else if (key >= 32 && key <= 126) {
            if (s[maxlen + 1] == 1) {
                len = 0;
                copy[0] = '\0';
                conio::gotoxy(col, row);
                for (int i = 0; i < showlen; ++i) conio::putch(' ');
            }
            if (len < maxlen) {
                copy[len++] = static_cast<char>(key);
                copy[len] = '\0';
            }
            s[maxlen + 1] = 0;
        }
    }
}

int getstrs(int x1, int y1, int numstrs, char** a, int* maxlen) {
    if (x1 < 1 || x1 > platform::SCREEN_COLS || y1 < 1 || y1 > platform::SCREEN_ROWS) return KEY_ENTER;
    conio::textattr(BOX);
    for (int i = 0; i < numstrs; ++i) {
        if (x1 + maxlen[i] > platform::SCREEN_COLS) maxlen[i] = platform::SCREEN_COLS - x1;
        conio::gotoxy(x1, y1 + i);
        conio::cprintf("%-*.*s", maxlen[i], maxlen[i], a[i]);
    }
    int i = 0;
    for (;;) {
        putattr(BOXREV, x1 - 1, y1 + i - 1, x1 + maxlen[i] - 1, y1 + i - 1);
        int key = getstring(x1, y1 + i, maxlen[i], a[i]);
        putattr(BOX, x1 - 1, y1 + i - 1, x1 + maxlen[i] - 1, y1 + i - 1);
        if (key == KEY_ESC || key == KEY_F10 || key == KEY_LEFT || key == KEY_RIGHT) return key;
        if (key == KEY_UP) {
            if (i == 0) return key;
            --i;
        } else if (key == KEY_DOWN || (key & 0xFF) == KEY_ENTER) {
            if (i == numstrs - 1) return key;
            ++i;
        }
    }
}

}  // namespace tool
