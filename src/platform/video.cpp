/*
 * Holds the screen state shared program-wide and blanks its cells on request.
 */
#include "platform/video.h"

namespace platform {

Screen video;
Cursor video_cursor;
Bar video_bar;
ShortScreen short_screen;

void video_clear(uint8_t attr) {
    for (auto& row : video)
        for (auto& c : row) c = Cell{' ', attr};
}

}  // namespace platform
