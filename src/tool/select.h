// The menu and pick-list engine.
#pragma once

namespace tool {

// Draws one item at the cursor; 0 or 2 selectable, 1 not.
using show_fn = int (*)(int item);
// Called with the highlighted item each time the bar settles. As a key
// source it returns a key (0: read the keyboard); as a notice its result is
// ignored and the keyboard is always read.
using extra_fn = int (*)(int item);

enum class ExtraStyle { key_source, notify };
// Which way select calls extra; each program sets it at start.
extern ExtraStyle select_extra_style;

int select(int x1, int y1, int start, int top, int nlines, int len, show_fn show, const int* choice,
           extra_fn extra);

int drawscreen(int x1, int y1, int start, int top, int nlines, int* index, show_fn show);

// A line callback for menus whose text is already in the window.
int ret0(int item);

}  // namespace tool
