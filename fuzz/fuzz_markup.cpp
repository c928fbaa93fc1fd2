// The mark-up writers on arbitrary text, positions and arguments. Nothing
// is written outside the screen's cells, and what is written is what the
// mark-up means:
// - putxy and putxyvar change only cells from their start on, at most one a
//   character, and an attribute only to its highlight partner;
// - text without mark-up is written as it stands, attributes untouched, and
//   an argument reads as if typed in place of its "@";
// - putwindow writes lines that fit into the rows of the window and nowhere
//   else, in the window's colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/putxy.h"

using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;
using platform::video;

namespace {

constexpr int CELLS = SCREEN_COLS * SCREEN_ROWS;

struct Snapshot {
    platform::Screen s;
    Snapshot() { std::memcpy(s, video, sizeof s); }
    const platform::Cell& at(int off) const { return s[off / SCREEN_COLS][off % SCREEN_COLS]; }
};

const platform::Cell& now_at(int off) { return video[off / SCREEN_COLS][off % SCREEN_COLS]; }
bool same_screen(const Snapshot& a) { return std::memcmp(a.s, video, sizeof a.s) == 0; }
void restore(const Snapshot& a) { std::memcpy(video, a.s, sizeof a.s); }

int partner(int attr) {
    const int plain[] = {tool::MAIN, tool::BOX, tool::BOXREV, tool::MESSAGE, tool::NORMAL};
    const int lit[] = {tool::MAINHI, tool::BOXHI, tool::BOXREVHI, tool::MESSAGEHI, tool::NORMALHI};
    for (int i = 0; i < 5; ++i)
        if (attr == plain[i]) return lit[i];
    return attr;
}

// The text without its mark-up characters (and, for a window, without line
// breaks); never empty, so that no argument stops the output.
std::string plain(const std::string& s, bool window) {
    std::string p;
    for (char c : s)
        if (c != '{' && c != '}' && c != '@' && !(window && c == '\n')) p += c;
    return p.empty() ? "x" : p;
}

// What putxy or putxyvar from off may have done: cells before off and past
// off + most untouched, attributes kept or lit.
void check_local(const Snapshot& before, int off, size_t most) {
    for (int k = 0; k < CELLS; ++k) {
        const platform::Cell &was = before.at(k), &is = now_at(k);
        if (k < off || static_cast<size_t>(k - off) >= most) {
            if (!(was == is)) std::abort();
        } else if (is.attr != was.attr && is.attr != partner(was.attr)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        tool::set_color_scheme();
        return true;
    }();
    (void)ready;
    if (size < 4) return 0;
    tool::close_all_windows();
    // Cells of every colour the writers know, so highlighting shows.
    const int attrs[] = {tool::MAIN, tool::BOX, tool::BOXREV, tool::MESSAGE, tool::NORMAL, 0x07};
    for (int k = 0; k < CELLS; ++k)
        video[k / SCREEN_COLS][k % SCREEN_COLS] = {static_cast<uint8_t>('a' + k % 26),
                                                    static_cast<uint8_t>(attrs[k % 6])};
    const int x = 1 + data[0] % 80, y = 1 + data[1] % 25;
    const int off = (y - 1) * SCREEN_COLS + (x - 1);
    const int wx = 1 + data[2] % 78, wy = 1 + data[3] % 23;
    // The text, then its arguments, split at NUL bytes.
    std::vector<std::string> parts(1);
    for (size_t i = 4; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> args;
    size_t arg_chars = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        args.push_back(parts[i].c_str());
        arg_chars += parts[i].size();
    }
    const std::string& s = parts[0];
    const Snapshot start;

    tool::putxy(s.c_str(), x, y);
    check_local(start, off, s.size());
    restore(start);
    tool::putxyvar(s.c_str(), x, y, args);
    check_local(start, off, s.size() + arg_chars);
    restore(start);

    // Plain text as it stands; an argument as if typed in its place.
    const std::string p = plain(s, false);
    tool::putxy(p.c_str(), x, y);
    for (int k = 0; k < CELLS; ++k) {
        const size_t i = static_cast<size_t>(k - off);
        const platform::Cell& was = start.at(k);
        const platform::Cell want = k >= off && i < p.size() ? platform::Cell{static_cast<uint8_t>(p[i]), was.attr} : was;
        if (!(now_at(k) == want)) std::abort();
    }
    restore(start);
    const std::string a = args.empty() ? "y" : plain(args[0], false);
    const size_t cut = p.size() / 2;
    const std::string with_mark = p.substr(0, cut) + "@" + p.substr(cut);
    tool::putxyvar(with_mark.c_str(), x, y, {a.c_str()});
    const Snapshot substituted;
    restore(start);
    const std::string in_place = p.substr(0, cut) + a + p.substr(cut);
    tool::putxy(in_place.c_str(), x, y);
    if (!same_screen(substituted)) std::abort();
    restore(start);

    // A window's lines that fit: in its rows, in its colour, nowhere else.
    const int x2 = wx + 2 + data[2] % (80 - wx - 1), y2 = wy + 2 + data[3] % (25 - wy - 1);
    tool::openwindow(wx, wy, x2, y2, "", "");
    const Snapshot framed;
    const size_t width = static_cast<size_t>(x2 - wx - 1), height = static_cast<size_t>(y2 - wy - 1);
    const std::string q = plain(s, true);
    std::vector<std::string> lines;
    for (size_t i = 0; i < q.size() && lines.size() < height; i += width) lines.push_back(q.substr(i, width));
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    tool::putwindow_args(text.c_str(), {});
    for (int k = 0; k < CELLS; ++k) {
        const int row = k / SCREEN_COLS, col = k % SCREEN_COLS;  // 0-based
        const size_t line = static_cast<size_t>(row - wy), at = static_cast<size_t>(col - wx);
        platform::Cell want = framed.at(k);
        if (row >= wy && line < lines.size() && col >= wx && at < lines[line].size())
            want = {static_cast<uint8_t>(lines[line][at]), static_cast<uint8_t>(tool::BOX)};
        if (!(now_at(k) == want)) std::abort();
    }
    tool::putwindow_args(s.c_str(), args);  // anything at all: no fault
    tool::close_all_windows();
    conio::gotoxy(1 + data[0] % 80, 1 + data[1] % 25);
    tool::putxy(s.c_str(), 0, 0);
    return 0;
}
