#include "tool/toolkit.h"

#include "platform/console.h"
#include "platform/frontend.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"

namespace tool {

void use_program_settings(FltRule rule, ExtraStyle extra) {
    fltpt_rule = rule;
    select_extra_style = extra;
}

void reset_toolkit() {
    use_program_settings(FltRule::one_decimal, ExtraStyle::key_source);
    close_all_windows();
    conio::reset();
    platform::video_clear();
    set_color_scheme();
}

void end_in_text_mode() {
    conio::textmode_reset();
    conio::clrscr();
    platform::end_program(0);
}

void fatal_exit(const char* reason, const char* prompt) {
    conio::textmode_reset();
    conio::clrscr();
    conio::cputs(reason);
    if (prompt) {
        conio::cputs(prompt);
        wait_key_waiting();
    }
    platform::end_program(1, reason);
}

}  // namespace tool
