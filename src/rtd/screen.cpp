#include "rtd/screen.h"

#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "rtd/catalogue.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/kbd.h"
#include "tool/keys.h"
#include "tool/putxy.h"

namespace rtd {

using namespace tool;

const char blank_line[platform::SCREEN_COLS] = "                                                                               ";
const char blank_line_50[51] = "                                                  ";

namespace {

const char* const MENU_BAR =
    "{S}elect table   {P}rint table   {Q}uick calc   {C}ustom table   {F}ile   {H}elp   e{X}it";
const char* const NOTICE = "Kavex Ohmtable version 1.0";

const char* const header_trf = " T (°F)   R  (Ω)    "_cp;
const char* const header_trc = " T (°C)   R  (Ω)    "_cp;
const char* const header_rtf = " R  (Ω)   T (°F)    "_cp;
const char* const header_rtc = " R  (Ω)   T (°C)    "_cp;

}  // namespace

void main_screen() {
    conio::textattr(NORMAL);
    conio::clrscr();
    constexpr int right = platform::SCREEN_COLS - 1;
    putattr(MAIN, 0, 0, right, 0);
    putattr(MAIN, 0, 23, right, 23);
    putattr(MESSAGE, 0, 24, right, 24);
    putxy(NOTICE, 55, 25);
    putxy(MENU_BAR, 4, 1);
    // On 24 lines the empty row between the page's two blocks goes, or the
    // page's last row while a window lies over that one.
    platform::short_screen = {25, 55, 13, 23};
}

void putmsg(const char* s) {
    putxy(blank_line_50, 1, 25);
    char cut[51];
    std::strncpy(cut, s, 50);
    cut[50] = '\0';
    putxy(cut, 1, 25);
}

const char* header_string() {
    if (curset.type == 0) return curset.unit == 'F' ? header_trf : header_trc;
    return curset.unit == 'F' ? header_rtf : header_rtc;
}

}  // namespace rtd
