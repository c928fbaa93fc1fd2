// The window stack with saved cells, the two direct cell writers and the
// allocation routine that ends the program when memory runs out.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tool {

struct window {
    int16_t x1, x2;  // frame columns, 1-based, inclusive
    int16_t y1, y2;  // frame rows, 1-based, inclusive
    uint8_t* ptr;    // saved cells under the whole rectangle, owned
};

constexpr int MAX_WINDOWS = 10;
extern window windlist[MAX_WINDOWS];
extern int nwind;

extern const uint8_t ulcc[4], urcc[4], llcc[4], lrcc[4], hlc[4], vlc[4];

void* malloc1(size_t size);

void openwindow(int x1, int y1, int x2, int y2, const char* title, const char* subtitle);
void closewindow();
// Clears the inside of the top window in BOX, the frame left as it is.
void clear_window();
// Closes every open window (used to put the toolkit back to its start).
void close_all_windows();

// 0-based, inclusive rectangles written straight into the cell array.
void putattr(int attr, int x1, int y1, int x2, int y2);
void scrputbox(int ulr, int ulc, int lrr, int lrc, int style);

// Seam for tests: the allocator malloc1 calls.
extern void* (*malloc1_allocator)(size_t);

}  // namespace tool
