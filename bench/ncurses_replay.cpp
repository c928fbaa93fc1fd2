// Replays frames through ncurses on a pseudo-terminal and prints the bytes
// each refresh sent, one count a line: the yardstick of a library that
// optimises output. Usage: ncurses_replay FRAMES MODE, where FRAMES holds
// per frame 25x80 (character, attribute) pairs and the cursor's column, row
// and visibility as three int32, and MODE is the ColorMode number. Truecolor
// needs the terminfo entry kavex-direct (TERMINFO names where).
#include <curses.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/colorenc.h"
#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/video.h"

namespace {

constexpr int ROWS = platform::SCREEN_ROWS, COLS = platform::SCREEN_COLS;
const char MARK[] = "\x01\x02\x03mark\x03\x02\x01";

struct Frame {
    uint8_t cells[ROWS][COLS][2];
    int32_t col, row, visible;
};

// A colour of an SGR part as ncurses numbers it: "38;2;r;g;b" as RGB,
// "38;5;n" as n, "3x"/"9x" (or "4x"/"10x") as x or x + 8.
int colour_of(const std::string& part) {
    int a = 0, b = 0, r = 0, g = 0, bl = 0;
    if (std::sscanf(part.c_str(), "%d;2;%d;%d;%d", &a, &r, &g, &bl) == 4 && (a == 38 || a == 48))
        return (r << 16) | (g << 8) | bl;
    if (std::sscanf(part.c_str(), "%d;5;%d", &a, &b) == 2 && (a == 38 || a == 48)) return b;
    a = std::atoi(part.c_str());
    if (a >= 100) return a - 100 + 8;
    if (a >= 90) return a - 90 + 8;
    return a % 10;
}

bool fail(const char* what) {
    std::fprintf(stderr, "ncurses_replay: %s\n", what);
    return false;
}

bool replay(const std::vector<Frame>& frames, platform::ColorMode mode) {
    int master = -1, slave = -1;
    winsize ws{};
    ws.ws_row = ROWS;
    ws.ws_col = COLS;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return fail("no pty");
    std::string got;
    std::mutex lock;
    bool done = false;
    std::thread reader([&] {
        char buf[8192];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            int ready = poll(&p, 1, 50);
            if (ready > 0) {
                ssize_t n = read(master, buf, sizeof buf);
                if (n <= 0) break;
                std::lock_guard<std::mutex> g(lock);
                got.append(buf, static_cast<size_t>(n));
            } else {
                std::lock_guard<std::mutex> g(lock);
                if (done) break;
            }
        }
    });
    auto mark = [&] { return write(slave, MARK, sizeof MARK - 1) == static_cast<ssize_t>(sizeof MARK - 1); };

    FILE* out = fdopen(dup(slave), "w");
    FILE* in = fdopen(dup(slave), "r");
    const char* term = mode == platform::ColorMode::truecolor ? "kavex-direct" : "xterm-256color";
    SCREEN* screen = out && in ? newterm(term, out, in) : nullptr;
    bool ok = screen != nullptr;
    if (ok) {
        set_term(screen);
        start_color();
        noecho();
        raw();
        for (int a = 0; a < 256; ++a) {
            platform::SgrParts p = platform::sgr_parts(static_cast<uint8_t>(a), mode);
            init_extended_pair(a + 1, colour_of(p.fg), colour_of(p.bg));
        }
        refresh();  // what setting up sends is not a frame's
        ok = mark();
    }
    for (const Frame& f : frames) {
        if (!ok) break;
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLS; ++c) {
                wchar_t wc[2] = {static_cast<wchar_t>(cp437::to_unicode[f.cells[r][c][0]]), 0};
                int pair = f.cells[r][c][1] + 1;
                cchar_t cc;
                setcchar(&cc, wc, A_NORMAL, 0, &pair);
                mvadd_wch(r, c, &cc);  // the bottom right cell leaves the cursor nowhere: not an error here
            }
        bool on = f.visible && (f.row | f.col);  // the top-left cell is where menus park it
        curs_set(on ? 1 : 0);
        move(f.row, f.col);
        refresh();
        ok = mark();
    }
    if (screen) {
        endwin();
        delscreen(screen);
    }
    if (out) std::fclose(out);
    if (in) std::fclose(in);
    close(slave);
    {
        std::lock_guard<std::mutex> g(lock);
        done = true;
    }
    reader.join();
    close(master);
    if (!ok) return fail("ncurses could not start or write");

    std::vector<size_t> counts;
    size_t at = got.find(MARK);
    if (at == std::string::npos) return fail("nothing came through the pty");
    for (size_t from = at + sizeof MARK - 1; (at = got.find(MARK, from)) != std::string::npos; from = at + sizeof MARK - 1)
        counts.push_back(at - from);
    if (counts.size() != frames.size()) return fail("frames lost");
    for (size_t n : counts) std::printf("%zu\n", n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: ncurses_replay FRAMES MODE"), 2;
    std::ifstream f(argv[1], std::ios::binary);
    std::vector<Frame> frames;
    for (Frame fr; f.read(reinterpret_cast<char*>(&fr), sizeof fr);) frames.push_back(fr);
    if (frames.empty()) return fail("no frames"), 2;
    return replay(frames, static_cast<platform::ColorMode>(std::atoi(argv[2]))) ? 0 : 1;
}
