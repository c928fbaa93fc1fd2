#include "platform/video.h"

namespace platform {

Screen video;
Cursor video_cursor;

void video_clear(uint8_t attr) {
    for (auto& row : video)
        for (auto& c : row) c = Cell{' ', attr};
}

}  // namespace platform
