// The modal error window both programs report failures in.
#pragma once

namespace tool {

// Shows text (at most 75 characters; a longer one shows nothing) centred in
// a window on rows 15 to 17 and waits for Enter; other keys are ignored.
// The text is shown as it stands: braces in it are not mark-up.
void error_msg(const char* text);

// An error window with a frame and marked-up text of the caller's; the
// first key read (by read_key) closes it and is returned.
int error_box(int x1, int y1, int x2, int y2, const char* caption, const char* text, int (*read_key)());

}  // namespace tool
