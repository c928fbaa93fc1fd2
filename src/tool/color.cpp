#include "tool/color.h"

#include "platform/adapter.h"

namespace tool {

int MAIN = 0x71, MAINHI = 0x74;
int BOX = 0x71, BOXHI = 0x74;
int BOXREV = 0x47, BOXREVHI = 0x4B;
int MESSAGE = 0x31, MESSAGEHI = 0x3B;
int NORMAL = 0x17, NORMALHI = 0x1C;

void set_color_scheme() {
    MAIN = 0x71;
    MAINHI = 0x74;
    BOX = 0x71;
    BOXHI = 0x74;
    BOXREV = 0x47;
    BOXREVHI = 0x4B;
    MESSAGE = 0x31;
    MESSAGEHI = 0x3B;
    NORMAL = 0x17;
    NORMALHI = 0x1C;
}

void set_mono_scheme() {
    MAIN = 0x12;
    MAINHI = 0x1A;
    BOX = 0x02;
    BOXHI = 0x0A;
    BOXREV = 0x78;
    BOXREVHI = 0x70;
    MESSAGE = 0x22;
    MESSAGEHI = 0x2A;
    NORMAL = 0x78;
    NORMALHI = 0x78;
}

void color() {
    switch (platform::detectgraph()) {
    case platform::CGA:
    case platform::MCGA:
    case platform::EGA:
    case platform::VGA: set_color_scheme(); break;
    default: set_mono_scheme(); break;
    }
}

}  // namespace tool
