/*
 * Derives a display adapter class and a text mode number from the front end's colour mode, asking
 * afresh at each call and keeping nothing.
 */
#include "platform/adapter.h"

#include "platform/frontend.h"

namespace platform {

int detectgraph() {
    switch (frontend().color_mode()) {
    case ColorMode::truecolor:
    case ColorMode::xterm256: return VGA;
    case ColorMode::ansi16: return EGA;
    case ColorMode::ansi8: return CGA;
    case ColorMode::mono: return HERCMONO;
    }
    return ADAPTER_NONE;
}

int video_mode() { return frontend().color_mode() == ColorMode::mono ? 7 : 3; }

}  // namespace platform
