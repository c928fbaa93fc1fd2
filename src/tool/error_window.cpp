#include "tool/error_window.h"

#include <cstring>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"

namespace tool {

void error_msg(const char* text) {
    int n = static_cast<int>(std::strlen(text));
    if (n > 75) return;
    int x = (platform::SCREEN_COLS - n) / 2;
    openwindow(x, 15, x + n + 2, 17, " Error ", " Press Return ");
    conio::textattr(BOX);
    conio::gotoxy(x + 1, 16);
    conio::cputs(text);
    while (GETKEY() != KEY_ENTER) {
    }
    closewindow();
}

int error_box(int x1, int y1, int x2, int y2, const char* caption, const char* text, int (*read_key)()) {
    openwindow(x1, y1, x2, y2, " Error ", caption);
    putwindow(text);
    int key = read_key();
    closewindow();
    return key;
}

}  // namespace tool
