// The modal error window both programs report failures in.
#pragma once

namespace tool {

// Shows text (at most 75 characters; a longer one shows nothing) centred in
// a window on rows 15 to 17 and waits for Enter; other keys are ignored.
// The text is shown as it stands: braces in it are not mark-up.
void error_msg(const char* text);

}  // namespace tool
