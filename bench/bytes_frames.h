// The frames of a few actions, as the programs leave them when they wait for
// the next key: what a terminal would be sent the change between.
#pragma once
#include <vector>

#include "platform/frontend.h"
#include "platform/video.h"

namespace bench {

struct Frame {
    platform::Screen screen;
    platform::Cursor cursor;
};
using Frames = std::vector<Frame>;

// watt's first screen, then Right, Right and Down.
const Frames& watt_keys(platform::ColorMode mode);
// The worksheet at the specific heat, the materials list opened by F1, the
// worksheet again after Esc.
const Frames& watt_list(platform::ColorMode mode);
// rtd's first page of the platinum table, then the next page.
const Frames& rtd_pages(platform::ColorMode mode);

}  // namespace bench
