#include "platform/presenter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/colorenc.h"
#include "platform/cp437.h"

namespace platform {

namespace {

size_t utf8(char32_t u, char* out) {
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
}

void add_number(std::string& s, int n) {
    char buf[12];
    int len = 0;
    do {
        buf[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    while (len) s += buf[--len];
}

size_t digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// CUP to a 0-based position; column 1 needs no parameter.
void add_cup(std::string& s, int row, int col) {
    s += "\x1b[";
    add_number(s, row + 1);
    if (col > 0) {
        s += ';';
        add_number(s, col + 1);
    }
    s += 'H';
}

}  // namespace

Presenter::Presenter(ColorMode mode) {
    for (int a = 0; a < 256; ++a) {
        auto attr = static_cast<uint8_t>(a);
        sgr_[attr] = sgr(attr, mode);
        hidden_[attr] = hides_text(attr, mode);
        Glyph& g = glyphs_[attr];
        g.len = utf8(cp437::to_unicode[attr], g.bytes);
    }
    out_.reserve(16384);
}

const Presenter::Glyph& Presenter::glyph(const Cell& c) const { return glyphs_[hidden_[c.attr] ? ' ' : c.ch]; }

void Presenter::put(const Cell& c) {
    if (pen_ != c.attr) {
        out_ += sgr_[c.attr];
        pen_ = c.attr;
    }
    const Glyph& g = glyph(c);
    out_.append(g.bytes, g.len);
}

// Moves to (row, col) the cheapest way: rewriting the few unchanged cells in
// between when they need no SGR, else a forward move or a CUP.
void Presenter::move_to(int row, int col, const Cell* line) {
    if (at_row_ == row && at_col_ == col) return;
    if (at_row_ == row && at_col_ < col) {
        int gap = col - at_col_;
        size_t move_cost = 3 + digits(gap), rewrite_cost = 0;
        for (int c = at_col_; c < col && rewrite_cost <= move_cost; ++c)
            rewrite_cost = line[c].attr == pen_ ? rewrite_cost + glyph(line[c]).len : move_cost + 1;
        if (rewrite_cost <= move_cost) {
            for (int c = at_col_; c < col; ++c) put(line[c]);
        } else {
            out_ += "\x1b[";
            add_number(out_, gap);
            out_ += 'C';
        }
    } else {
        add_cup(out_, row, col);
    }
    at_row_ = row;
    at_col_ = col;
}

const std::string& Presenter::update(const Screen& screen, const Cursor& cursor) {
    out_.clear();
    bool full = !valid_;
    if (full) {
        out_ += "\x1b[0m\x1b[H\x1b[2J";
        pen_ = -1;
        at_row_ = at_col_ = 0;
    }
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        const Cell* line = screen[r];
        Cell* old = shown_[r];
        if (!full && std::memcmp(line, old, sizeof(Cell) * SCREEN_COLS) == 0) continue;
        for (int c = 0; c < SCREEN_COLS; ++c) {
            if (!full && line[c] == old[c]) continue;
            move_to(r, c, line);
            put(line[c]);
            old[c] = line[c];
            ++at_col_;
        }
        // the cursor's place after the last column differs between terminals
        if (at_col_ >= SCREEN_COLS) at_row_ = at_col_ = -1;
    }

    bool on = cursor.visible && cursor.col >= 0 && cursor.col < SCREEN_COLS && cursor.row >= 0 &&
              cursor.row < SCREEN_ROWS;
    if (on) {
        if (at_row_ != cursor.row || at_col_ != cursor.col) add_cup(out_, cursor.row, cursor.col);
        at_row_ = cursor.row;
        at_col_ = cursor.col;
        if (full || !cursor_on_) out_ += "\x1b[?25h";
    } else if (full || cursor_on_) {
        out_ += "\x1b[?25l";
    }
    cursor_on_ = on;
    valid_ = true;
    return out_;
}

std::string too_small_screen(int cols, int rows) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    std::string msg = "Terminal too small: need " + std::to_string(SCREEN_COLS) + "x" + std::to_string(SCREEN_ROWS) +
                      ", now " + std::to_string(cols) + "x" + std::to_string(rows);

    // Greedy word wrap; a word wider than the terminal is cut.
    std::vector<std::string> lines;
    size_t i = 0, width = static_cast<size_t>(cols);
    while (i < msg.size()) {
        size_t end = std::min(i + width, msg.size());
        if (end < msg.size() && msg[end] != ' ') {
            size_t space = msg.rfind(' ', end);
            if (space != std::string::npos && space > i) end = space;
        }
        lines.push_back(msg.substr(i, end - i));
        i = end;
        while (i < msg.size() && msg[i] == ' ') ++i;
    }
    if (lines.size() > static_cast<size_t>(rows)) lines.resize(static_cast<size_t>(rows));

    std::string s = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    int top = (rows - static_cast<int>(lines.size())) / 2;
    for (size_t k = 0; k < lines.size(); ++k) {
        add_cup(s, top + static_cast<int>(k), (cols - static_cast<int>(lines[k].size())) / 2);
        s += lines[k];
    }
    return s;
}

}  // namespace platform
