// Display adapter classes as the graphics library's detection reports them.
#pragma once

namespace platform {

enum Adapter {
    ADAPTER_NONE = -2,
    CGA = 1,
    MCGA = 2,
    EGA = 3,
    EGA64 = 4,
    EGAMONO = 5,
    IBM8514 = 6,
    HERCMONO = 7,
    ATT400 = 8,
    VGA = 9,
    PC3270 = 10,
};

// The adapter class that the front end's colour mode stands for.
int detectgraph();

// The text mode byte: 7 on a monochrome display, 3 on a colour one.
int video_mode();

}  // namespace platform
