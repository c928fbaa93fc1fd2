#include "tool/putxy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"

namespace tool {

using platform::video;

namespace {

constexpr int CELLS = platform::SCREEN_COLS * platform::SCREEN_ROWS;

platform::Cell& cell_at(int offset) { return video[offset / platform::SCREEN_COLS][offset % platform::SCREEN_COLS]; }

int highlight_of(int attr) {
    if (attr == MAIN) return MAINHI;
    if (attr == BOX) return BOXHI;
    if (attr == BOXREV) return BOXREVHI;
    if (attr == MESSAGE) return MESSAGEHI;
    if (attr == NORMAL) return NORMALHI;
    return attr;
}

int start_offset(int x, int y) {
    if (x == 0 && y == 0) return platform::video_cursor.row * platform::SCREEN_COLS + platform::video_cursor.col;
    return (y - 1) * platform::SCREEN_COLS + (x - 1);
}

// The one loop behind putxy and putxyvar; args is null for putxy. The text
// runs on from row to row and stops at the screen's last cell.
void put_marked(const char* s, int x, int y, const std::span<const char* const>* args) {
    const int off = start_offset(x, y);
    if (off < 0 || off >= CELLS) return;  // nothing is written outside the screen
    int row = off / platform::SCREEN_COLS, col = off % platform::SCREEN_COLS;
    bool hl = false;
    const char* p = s;
    const char* resume = nullptr;
    size_t next_arg = 0;
    for (;;) {
        if (args && !resume && *p == '@') {
            resume = p + 1;
            p = next_arg < args->size() && (*args)[next_arg] ? (*args)[next_arg] : "";
            ++next_arg;
        }
        if (*p == '{') {
            hl = true;
            ++p;
        }
        if (*p == '}') {
            hl = false;
            ++p;
        }
        if (*p == '\0') return;
        // The first character after the marks is shown whatever it is (a
        // second brace); the run goes on to the next that means something:
        // a brace, where arguments are put in an at sign, or the text's end.
        const bool at_counts = args && !resume;
        const char* end = p + 1;
        while (*end && *end != '{' && *end != '}' && !(at_counts && *end == '@')) ++end;
        while (p < end) {
            platform::Cell* line = video[row] + col;
            const int n = static_cast<int>(std::min<std::ptrdiff_t>(end - p, platform::SCREEN_COLS - col));
            if (hl) {
                for (int k = 0; k < n; ++k) {
                    line[k].ch = static_cast<uint8_t>(p[k]);
                    line[k].attr = static_cast<uint8_t>(highlight_of(line[k].attr));
                }
            } else {
                for (int k = 0; k < n; ++k) line[k].ch = static_cast<uint8_t>(p[k]);
            }
            p += n;
            col += n;
            if (col < platform::SCREEN_COLS) continue;
            col = 0;  // on into the next row
            if (++row == platform::SCREEN_ROWS) return;
        }
        if (resume && *p == '\0') {
            p = resume;
            resume = nullptr;
        }
        if (*p == '\0') return;
    }
}

}  // namespace

void putxy(const char* s, int x, int y) { put_marked(s, x, y, nullptr); }

void putxyvar(const char* s, int x, int y, std::span<const char* const> args) { put_marked(s, x, y, &args); }

void putrun(char ch, int n, int x, int y) {
    if (y < 1 || y > platform::SCREEN_ROWS || x < 1 || x > platform::SCREEN_COLS || n <= 0) return;
    platform::Cell* line = video[y - 1] + (x - 1);
    const int len = std::min(n, platform::SCREEN_COLS - (x - 1));
    // Four cells a word: the message line is cleared twice on every key.
    static_assert(sizeof(platform::Cell) == 2);
    platform::Cell keep_cells[4], put_cells[4];
    for (int k = 0; k < 4; ++k) {
        keep_cells[k] = platform::Cell{0, 0xFF};
        put_cells[k] = platform::Cell{static_cast<uint8_t>(ch), 0};
    }
    uint64_t keep = 0, put = 0;
    std::memcpy(&keep, keep_cells, sizeof keep);
    std::memcpy(&put, put_cells, sizeof put);
    int k = 0;
    for (; k + 4 <= len; k += 4) {
        uint64_t w = 0;
        std::memcpy(&w, line + k, sizeof w);
        w = (w & keep) | put;
        std::memcpy(static_cast<void*>(line + k), &w, sizeof w);
    }
    for (; k < len; ++k) line[k].ch = static_cast<uint8_t>(ch);
}

void putwindow_args(const char* s, std::span<const char* const> args) {
    if (nwind == 0) return;
    const window& w = windlist[nwind - 1];
    int row = w.y1, col = w.x1;  // 0-based: the first cell inside the frame
    int attr = BOX;
    const char* p = s;
    const char* resume = nullptr;
    size_t next_arg = 0;
    while (*p) {
        if (!resume && *p == '@') {
            if (p[1] == '@') {
                ++p;
            } else {
                resume = p + 1;
                p = next_arg < args.size() && args[next_arg] ? args[next_arg] : "";
                ++next_arg;
                if (*p == '\0') {  // an empty argument adds nothing
                    p = resume;
                    resume = nullptr;
                    continue;
                }
            }
        }
        switch (*p) {
        case '{': attr = BOXHI; break;
        case '}': attr = BOX; break;
        case '\n':
            ++row;
            col = w.x1;
            break;
        default: {
            // Past column 80 the text runs on into the next row, as in the
            // cell array; only cells off the screen are dropped.
            int off = row * platform::SCREEN_COLS + col;
            if (off >= 0 && off < CELLS)
                cell_at(off) = platform::Cell{static_cast<uint8_t>(*p), static_cast<uint8_t>(attr)};
            ++col;
        }
        }
        ++p;
        if (resume && *p == '\0') {
            p = resume;
            resume = nullptr;
        }
    }
    conio::gotoxy(col + 1, row + 1);
}

}  // namespace tool
