#include "rtd/router.h"

#include <cctype>
#include <cstring>

#include "platform/console.h"
#include "platform/video.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/rtdpage.h"
#include "rtd/rthelp.h"
#include "rtd/screen.h"
#include "tool/color.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/output.h"
#include "tool/toolkit.h"

namespace rtd {

using namespace tool;

commands menu_commands{};

namespace {

constexpr const char* LOOP_MSG = "Press the highlighted letter or PageUp/PageDown.";

void run(void (*command)()) {
    if (command) command();
}

}  // namespace

void print_screen(float* first, float* last, int known) {
    char heading[32] = "{";
    std::strcat(heading, header_string());
    for (int x : {1, 21, 41, 61}) putxy(heading, x, 2);
    conio::gotoxy(1, 3);
    conio::textattr(NORMAL);
    tool::ConsoleOutput screen;
    print_page(screen, curset, table_list[t], first, last, known, platform::SCREEN_COLS, SCREEN_BLOCKS);
    putmsg(LOOP_MSG);
}

void router() {
    int known = 0;
    float first = convert_to_unit(curset.r.from);
    float last = first;
    for (;;) {
        putmsg(LOOP_MSG);
        conio::gotoxy(1, 1);
        set_min_max();
        print_screen(&first, &last, known);

        int key = GETKEY();
        if (key < 256) key = std::tolower(key);
        const float min = curset.min, max = curset.max, incr = curset.incr;
        switch (key) {
        case 's':
        case KEY_ALT_S:
            select_table();
            first = curset.min;
            known = 0;
            break;
        case 'p':
        case KEY_ALT_P:
            run(menu_commands.print_table);
            first = curset.min;
            known = 0;
            break;
        case 'q':
        case KEY_ALT_Q: run(menu_commands.calculate); break;
        case 'c':
        case KEY_ALT_C:
            run(menu_commands.custom_table);
            set_min_max();
            first = curset.min;
            known = 0;
            break;
        case 'f':
        case KEY_ALT_F:
            run(menu_commands.file_menu);
            set_min_max();
            first = curset.min;
            known = 0;  // a table read in shows from the start of its range
            break;
        case 'h':
        case KEY_ALT_H: rthelp(); break;
        case 'x':
        case key::CTRL_C:
        case KEY_ALT_X: quit();
        case KEY_PGUP:
            if (first > min + 0.0001f) {
                last = first - incr;
                known = 1;
            }
            break;
        case KEY_PGDN:
            if (last < max - 0.0001f) {
                first = last + incr;
                known = 0;
            }
            break;
        default: break;
        }
    }
}

void quit() { tool::end_in_text_mode(); }

}  // namespace rtd
