#include "tool/color.h"

#include "platform/adapter.h"

namespace tool {

int MAIN = 0x71, MAINHI = 0x74;
int BOX = 0x71, BOXHI = 0x74;
int BOXREV = 0x47, BOXREVHI = 0x4B;
int MESSAGE = 0x31, MESSAGEHI = 0x3B;
int NORMAL = 0x17, NORMALHI = 0x1C;

namespace {

struct Scheme {
    int main, mainhi, box, boxhi, boxrev, boxrevhi, message, messagehi, normal, normalhi;
};

constexpr Scheme COLOUR{0x71, 0x74, 0x71, 0x74, 0x47, 0x4B, 0x31, 0x3B, 0x17, 0x1C};
constexpr Scheme MONO{0x12, 0x1A, 0x02, 0x0A, 0x78, 0x70, 0x22, 0x2A, 0x78, 0x78};

void apply(const Scheme& s) {
    MAIN = s.main;
    MAINHI = s.mainhi;
    BOX = s.box;
    BOXHI = s.boxhi;
    BOXREV = s.boxrev;
    BOXREVHI = s.boxrevhi;
    MESSAGE = s.message;
    MESSAGEHI = s.messagehi;
    NORMAL = s.normal;
    NORMALHI = s.normalhi;
}

}  // namespace

void set_color_scheme() { apply(COLOUR); }

void set_mono_scheme() { apply(MONO); }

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
