#include "platform/cp437.h"
#include "tool/box.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/menus.h"
#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

using namespace tool;

namespace {

struct SubMenu {
    int x1, y1, x2, y2;
    const char* title;
    const char* text;
    int sx, sy, lines;
    int keys[4];
    int16_t* unit;
};

}  // namespace

int choose_units() {
    static const int main_keys[] = {'t', 'd', 'm', 'i', 'v', KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F10, KEY_ESC, 0};
    const SubMenu subs[5] = {
        {39, 4, 70, 7, " Temperature ", "°{F}\n°{C}"_cp, 40, 5, 2, {'f', 'c', 0, 0}, &tempunit},
        {39, 5, 70, 9, " Dimensions ",
         "{F}eet/Square feet\n{I}nches/Square inches\n{C}entimeters/Square centimeters\n", 40, 6, 3,
         {'f', 'i', 'c', 0}, &dimunit},
        {39, 6, 70, 9, " Mass ", "{P}ounds\n{K}ilograms\n", 40, 7, 2, {'p', 'k', 0, 0}, &massunit},
        {39, 7, 70, 11, " Time ", "{S}econds\n{M}inutes\n{H}ours\n", 40, 8, 3, {'s', 'm', 'h', 0}, &timeunit},
        {39, 8, 70, 12, " Velocity ", "{F}eet/second\n{M}eters/second\nM{i}les/hour\n", 40, 9, 3,
         {'f', 'm', 'i', 0}, &velunit},
    };
    int line = 0;
    for (;;) {
        put_msg("Press Return to choose, ESC to exit.");
        openwindow(38, 2, 64, 8, " Select Units ", "");
        putwindow("{T}emperature: {@}\n{D}imensions: {@}\n{M}ass: {@}\nT{i}me: {@}\n{V}elocity: {@}\n",
                  tempname[tempunit], dimname[dimunit], massname[massunit], timename[timeunit], velname[velunit]);
        line = select(39, 3, line, 5, 5, 25, ret0, main_keys, nullptr);
        if (line < 0 || line > 4) {
            closewindow();
            open_screen();
            return line < 0 ? KEY_ESC : main_keys[line];
        }
        const SubMenu& m = subs[line];
        openwindow(m.x1, m.y1, m.x2, m.y2, m.title, "");
        putwindow(m.text);
        int r = select(m.sx, m.sy, *m.unit, m.lines, m.lines, 30, ret0, m.keys, nullptr);
        if (r >= 0 && r < m.lines) *m.unit = static_cast<int16_t>(r);
        closewindow();
        closewindow();
    }
}

}  // namespace watt
