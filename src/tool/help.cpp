#include "tool/help.h"

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/keys.h"
#include "tool/putxy.h"

namespace tool {

void help_browser(const help_book& book, int16_t& pick) {
    const int n = book.topics;
    if (n < 1 || n > HELP_MAX_TOPICS) return;
    if (pick < 0 || pick >= n) pick = 0;

    // No letter jumps to a topic: a placeholder per topic, then the page keys.
    int keys[HELP_MAX_TOPICS + 4] = {};
    for (int i = 0; i < n; ++i) keys[i] = 1;
    keys[n] = KEY_PGUP;
    keys[n + 1] = KEY_PGDN;
    keys[n + 2] = KEY_ESC;

    book.message("Choose topic at left or use PageUp/PageDown");
    openwindow(1, 2, 1 + HELP_LABEL_COLS + 1, book.topic_bottom, " Topic ", "");
    if (book.labels) putwindow(book.labels);
    openwindow(16, 2, platform::SCREEN_COLS, 2 + HELP_PAGE_LINES + 1, book.title, book.contact);

    for (;;) {
        clear_window();  // the page window's inside
        putwindow(book.pages[pick]);

        const int r = select(2, 3, pick, n, book.visible, HELP_LABEL_COLS, book.show, keys, nullptr);
        if (r == n) {
            if (pick > 0) --pick;
        } else if (r == n + 1) {
            if (pick < n - 1) ++pick;
        } else if (r >= 0 && r < n) {
            pick = static_cast<int16_t>(r);
        } else {
            break;  // Esc; or a list select cannot show, left rather than spun on
        }
    }
    closewindow();
    closewindow();
}

}  // namespace tool
