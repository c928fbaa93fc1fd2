#include "platform/presenter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/colorenc.h"
#include "platform/cp437.h"

namespace platform {

namespace {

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

const SgrParts reset_parts{};  // after SGR 0

// The cells of a bar, clamped to its row.
Presenter::Cols bar_cols(const Bar& bar) {
    if (bar.len <= 0) return {};
    const int lo = std::clamp(bar.col, 0, SCREEN_COLS);
    return {lo, std::clamp(bar.col + bar.len, lo, SCREEN_COLS)};
}

// From the first to one past the last cell in which two rows differ, four
// cells a word.
Presenter::Cols changed_cells(const Cell* a, const Cell* b) {
    constexpr int PER_WORD = sizeof(uint64_t) / sizeof(Cell);
    static_assert(SCREEN_COLS % PER_WORD == 0);
    auto word = [](const Cell* row, int w) {
        uint64_t v = 0;
        std::memcpy(&v, row + w * PER_WORD, sizeof v);
        return v;
    };
    int lo = 0, hi = SCREEN_COLS / PER_WORD;
    while (lo < hi && word(a, lo) == word(b, lo)) ++lo;
    while (hi > lo && word(a, hi - 1) == word(b, hi - 1)) --hi;
    Presenter::Cols cols{lo * PER_WORD, hi * PER_WORD};
    while (cols.lo < cols.hi && a[cols.lo] == b[cols.lo]) ++cols.lo;
    while (cols.hi > cols.lo && a[cols.hi - 1] == b[cols.hi - 1]) --cols.hi;
    return cols;
}

}  // namespace

Presenter::Presenter(ColorMode mode, Charset cs, PresenterCaps caps)
    : charset_(cs), caps_(caps), mono_(mode == ColorMode::mono) {
    for (int p = 0; p < 512; ++p) {
        auto attr = static_cast<uint8_t>(p & 0xFF);
        auto i = static_cast<size_t>(p);
        parts_[i] = sgr_parts(attr, mode, p >= 256 && mode == ColorMode::mono);
        hidden_[i] = hides_text(attr, mode);
        // An erased cell has the pen's colours with back-colour erase, else
        // the terminal's own; never reverse or underline.
        erasable_[i] = !(parts_[i].flags & (SgrParts::reverse | SgrParts::underline)) &&
                       ((parts_[i].bg.empty() && parts_[i].fg.empty()) || caps.bce);
    }
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[static_cast<size_t>(b)];
        if (cs == Charset::utf8) {
            const cp437::Utf8& u = cp437::utf8[static_cast<size_t>(b)];
            std::copy(u.bytes, u.bytes + sizeof u.bytes, g.bytes);
            g.len = u.len;
            g.dec = false;
        } else {
            TermGlyph t = term_glyph(static_cast<uint8_t>(b), cs);
            g.bytes[0] = static_cast<char>(t.byte);
            g.len = 1;
            g.dec = t.dec;
        }
    }
    out_.reserve(16384);
}

void Presenter::set_size(int cols, int rows) {
    int r = rows < SCREEN_ROWS ? SCREEN_ROWS - 1 : SCREEN_ROWS;
    if (r != rows_ || cols != cols_ || rows != term_rows_) valid_ = false;
    rows_ = r;
    cols_ = cols;
    term_rows_ = rows;
}

const Presenter::Glyph& Presenter::glyph(const Out& c) const { return glyphs_[hidden_[c.pen] ? ' ' : c.ch]; }

bool Presenter::blank(const Out& c) const {
    const Glyph& g = glyph(c);
    return g.len == 1 && g.bytes[0] == ' ' && !g.dec;
}

void Presenter::charset_to(bool dec) {
    out_ += dec ? "\x1b(0" : "\x1b(B";
    dec_on_ = dec;
}

void Presenter::pen_to(int pen) {
    if (pen_ == pen) return;
    const SgrParts& to = parts_[static_cast<size_t>(pen)];
    if (sgr_on_) add_sgr_change(out_, *sgr_on_, to);
    else out_ += sgr_full(to);
    sgr_on_ = &to;
    pen_ = pen;
}

void Presenter::put(const Out& c) {
    pen_to(c.pen);
    const Glyph& g = glyph(c);
    if (g.dec != dec_on_) charset_to(g.dec);
    out_.append(g.bytes, g.len);
}

// Moves to (row, col) the cheapest way: rewriting the few unchanged cells in
// between when they need no SGR or charset switch, a forward move, a carriage
// return and line feeds, or a CUP. The output is in raw mode, so a line feed
// keeps the column.
void Presenter::move_to(int row, int col, const Out* line) {
    if (at_row_ == row && at_col_ == col) return;
    const size_t cup = 3 + digits(row + 1) + (col > 0 ? 1 + digits(col + 1) : 0);
    size_t best = cup;
    enum { by_cup, by_rewrite, by_forward, by_return, by_feed } how = by_cup;
    auto forward = [](int n) { return n > 0 ? 3 + digits(n) : 0; };
    if (at_row_ >= 0 && row >= at_row_ && row - at_row_ <= 2) {
        size_t feeds = static_cast<size_t>(row - at_row_);
        if (1 + feeds + forward(col) < best) {
            best = 1 + feeds + forward(col);
            how = by_return;
        }
        if (at_col_ <= col && feeds > 0 && feeds + forward(col - at_col_) < best) {
            best = feeds + forward(col - at_col_);
            how = by_feed;
        }
        if (feeds == 0 && at_col_ < col) {
            if (forward(col - at_col_) < best) {
                best = forward(col - at_col_);
                how = by_forward;
            }
            size_t rewrite = 0;
            for (int c = at_col_; c < col && rewrite <= best; ++c) {
                const Glyph& g = glyph(line[c]);
                rewrite = line[c].pen == pen_ && g.dec == dec_on_ ? rewrite + g.len : best + 1;
            }
            if (rewrite <= best) how = by_rewrite;
        }
    }
    switch (how) {
    case by_cup: add_cup(out_, row, col); break;
    case by_rewrite:
        for (int c = at_col_; c < col; ++c) put(line[c]);
        break;
    case by_return:
    case by_feed: {
        int from = how == by_return ? 0 : at_col_;
        if (how == by_return) out_ += '\r';
        out_.append(static_cast<size_t>(row - at_row_), '\n');
        if (col > from) {
            out_ += "\x1b[";
            add_number(out_, col - from);
            out_ += 'C';
        }
        break;
    }
    case by_forward:
        out_ += "\x1b[";
        add_number(out_, col - at_col_);
        out_ += 'C';
        break;
    }
    at_row_ = row;
    at_col_ = col;
}

// Writes the cell at c, the cursor there, and the run of cells that look
// like it up to its last changed one: as REP, as ECH or EL where they are
// blanks, or one by one, whichever is shortest. The column after the run.
int Presenter::put_run(int row, const Out* line, Out* old, int c, int last, bool full) {
    const Out cell = line[c];
    int end = c + 1;  // one past the last changed cell of the run
    int k = c + 1;
    for (; k <= last && alike(line[k], cell); ++k)
        if (full || !alike(old[k], line[k])) end = k + 1;
    // Unchanged cells like it up to the next change go in a repeat or an
    // erase too, sparing the move over them.
    int reach = end;
    if (k == end || (k <= last && !full && !alike(old[k], line[k]))) reach = k;
    int n = end - c, wide = reach - c;
    const Glyph& g = glyph(cell);
    const bool is_blank = blank(cell);
    size_t literal = static_cast<size_t>(n) * g.len;
    size_t rep = caps_.rep && wide > 1 && (g.len == 1 || caps_.rep_wide) ? g.len + 3 + digits(wide - 1) : literal;
    // An erase leaves the cursor where it was: a move follows unless the row
    // is done. The cell the cursor is shown on is never erased: tmux gives
    // an erased cell its default foreground, which a block cursor shows.
    const bool done = reach > last;
    const size_t after = done ? 0 : 3 + digits(wide);
    const bool erase = erasable_[cell.pen] && is_blank;
    const bool own_fg = !parts_[cell.pen].fg.empty();
    const int cursor_col =
        own_fg && cursor_.visible && cursor_.row == row && cursor_.col >= c ? cursor_.col : SCREEN_COLS;
    size_t ech = caps_.ech && erase && cursor_col >= reach ? 3 + digits(wide) + after : literal + 1;
    // EL: all blanks like it to the terminal's right edge.
    bool to_edge = cols_ == SCREEN_COLS && erase && cursor_col == SCREEN_COLS;
    for (int e = reach; to_edge && e < SCREEN_COLS; ++e) to_edge = alike(line[e], cell);
    if (to_edge && 3 <= std::min({literal, rep, ech})) {
        std::copy(line + c, line + SCREEN_COLS, old + c);
        std::fill(erased_[row] + c, erased_[row] + SCREEN_COLS, true);
        pen_to(cell.pen);
        out_ += "\x1b[K";
        return SCREEN_COLS;
    }
    if (ech < literal && ech < rep) {
        std::copy(line + c, line + reach, old + c);
        std::fill(erased_[row] + c, erased_[row] + reach, true);
        pen_to(cell.pen);
        out_ += "\x1b[";
        add_number(out_, wide);
        out_ += 'X';
        return reach;
    }
    put(cell);
    ++at_col_;
    if (rep < literal) {
        std::copy(line + c, line + reach, old + c);
        std::fill(erased_[row] + c, erased_[row] + reach, false);
        out_ += "\x1b[";
        add_number(out_, wide - 1);
        out_ += 'b';
        at_col_ += wide - 1;
        return reach;
    }
    std::copy(line + c, line + end, old + c);
    std::fill(erased_[row] + c, erased_[row] + end, false);
    for (int m = c + 1; m < end; ++m) {
        put(line[m]);
        ++at_col_;
    }
    return end;
}

// Screen row v as terminal row r, the cells from notice_col on blank; only
// the columns of cols.
void Presenter::compose_row(const Screen& screen, int v, int r, int notice_col, Cols cols) {
    const Bar& bar = video_bar;
    const Cell* cells = screen[v];
    Out* line = frame_[r];
    auto marked = [&](int c) {
        Cell cell = cells[c];
        bool on_bar = v == bar.row && c >= bar.col && c < bar.col + bar.len && cell.attr == bar.attr;
        // Shading looks much the same in reverse video (the DEC set's is
        // a checkerboard): a bar marked by reverse alone would not show
        // on it, so the bar goes over it blank.
        bool shade = cell.ch >= 0xB0 && cell.ch <= 0xB2;
        line[c] = Out{c >= notice_col || (on_bar && mono_ && shade) ? uint8_t{' '} : cell.ch,
                      static_cast<uint16_t>(cell.attr + (on_bar ? 256 : 0))};
    };
    auto plain = [&](int from, int to) {
        for (int c = std::max(from, cols.lo); c < std::min(to, cols.hi); ++c) line[c] = Out{cells[c].ch, cells[c].attr};
    };
    // Most cells are neither on the bar nor under the notice: copied as
    // they stand, without the tests.
    const int end = std::clamp(notice_col, 0, SCREEN_COLS);
    int lo = end, hi = end;
    if (v == bar.row && bar.len > 0) {
        lo = std::clamp(bar.col, 0, end);
        hi = std::clamp(bar.col + bar.len, lo, end);
    }
    plain(0, lo);
    for (int c = std::max(lo, cols.lo); c < std::min(hi, cols.hi); ++c) marked(c);
    plain(hi, end);
    for (int c = std::max(end, cols.lo); c < cols.hi; ++c) marked(c);
}

// The cursor, on the screen row shown as terminal row r. The toolkit parks
// it at the top-left cell while a menu waits; no field starts there, so it
// is hidden there.
void Presenter::place_cursor(const Cursor& cursor, int r) {
    if (cursor.visible && cursor.col >= 0 && cursor.col < SCREEN_COLS && (cursor.row | cursor.col))
        cursor_ = Cursor{cursor.col, r, true};
}

// Which columns of each row need composing and comparing: on a whole
// screen without a note only those from the first to the last cell changed
// since the last frame, and the cells the bar left and came to; else all.
// The terminal already shows the rest of a row: every update leaves each
// cell shown alike its frame.
void Presenter::compose_changes(const Screen& screen, const Cursor& cursor, Cols (&changed)[SCREEN_ROWS]) {
    const bool quick = valid_ && composed_ && rows_ == SCREEN_ROWS && note_.empty() && note_composed_.empty();
    if (!quick) {
        compose(screen, cursor);
        std::fill(std::begin(changed), std::end(changed), Cols{0, SCREEN_COLS});
        std::memcpy(composed_cells_, screen, sizeof composed_cells_);
    } else {
        cursor_ = Cursor{0, 0, false};
        if (cursor.row >= 0 && cursor.row < SCREEN_ROWS) place_cursor(cursor, cursor.row);
        // A key changes a row or two: blocks of rows are compared first, and
        // only a block that differs row by row.
        constexpr int BLOCK = 5;
        static_assert(SCREEN_ROWS % BLOCK == 0);
        std::fill(std::begin(changed), std::end(changed), Cols{});
        for (int b = 0; b < SCREEN_ROWS; b += BLOCK) {
            if (std::memcmp(screen[b], composed_cells_[b], sizeof screen[b] * BLOCK) == 0) continue;
            for (int r = b; r < b + BLOCK; ++r) {
                if (std::memcmp(screen[r], composed_cells_[r], sizeof screen[r]) == 0) continue;
                changed[r] = changed_cells(screen[r], composed_cells_[r]);
                std::memcpy(composed_cells_[r], screen[r], sizeof screen[r]);
            }
        }
        if (!(video_bar == bar_composed_))
            for (const Bar* bar : {&video_bar, &bar_composed_})
                if (bar->row >= 0 && bar->row < SCREEN_ROWS) changed[bar->row] = changed[bar->row].with(bar_cols(*bar));
        for (int r = 0; r < SCREEN_ROWS; ++r)
            if (!changed[r].empty()) compose_row(screen, r, r, SCREEN_COLS, changed[r]);
    }
    note_composed_ = note_;
    bar_composed_ = video_bar;
    composed_ = true;
}

// The frame the terminal should show, in its own rows.
void Presenter::compose(const Screen& screen, const Cursor& cursor) {
    const ShortScreen& ss = short_screen;
    const bool fold = rows_ < SCREEN_ROWS;
    const int notice_row = fold ? ss.notice_row - 1 : -1, notice_col = ss.notice_col - 1;
    auto is_notice = [&](int r, int c) { return r == notice_row && notice_col >= 0 && c >= notice_col; };

    int skip = -1;
    if (fold) {
        title_.clear();
        if (notice_row >= 0 && notice_row < SCREEN_ROWS && notice_col >= 0 && notice_col < SCREEN_COLS) {
            for (int c = notice_col; c < SCREEN_COLS; ++c) {
                uint8_t ch = screen[notice_row][c].ch;
                const Glyph& g = glyphs_[ch];
                if (ch >= 0x20 && !g.dec) title_.append(g.bytes, g.len);
                else title_ += ch < 0x20 ? ' ' : '?';
            }
            while (!title_.empty() && title_.back() == ' ') title_.pop_back();
        }
        int spare = ss.spare - 1;
        bool blank = spare >= 0 && spare < SCREEN_ROWS;
        for (int c = 0; blank && c < SCREEN_COLS; ++c)
            blank = is_notice(spare, c) || screen[spare][c].ch == ' ' || screen[spare][c].ch == 0;
        skip = blank ? spare : ss.fallback - 1;
    }

    cursor_ = Cursor{0, 0, false};
    int r = 0;
    for (int v = 0; v < SCREEN_ROWS && r < rows_; ++v) {
        if (v == skip) continue;
        compose_row(screen, v, r, v == notice_row && notice_col >= 0 ? notice_col : SCREEN_COLS);
        if (v == cursor.row) place_cursor(cursor, r);
        ++r;
    }
    if (!note_.empty()) {
        Out* line = frame_[rows_ - 1];
        for (int c = 0; c < SCREEN_COLS; ++c)
            line[c] = Out{static_cast<size_t>(c) < note_.size() ? static_cast<uint8_t>(note_[static_cast<size_t>(c)])
                                                                : uint8_t{' '},
                          0x70};
        if (cursor_.row == rows_ - 1) cursor_.visible = false;
    }
}

// Where erased cells take the background and the screen is the whole
// terminal: the pen whose blanks are commonest, to clear the screen in.
int Presenter::dominant_ground() const {
    if (!caps_.bce || cols_ != SCREEN_COLS || term_rows_ != rows_) return -1;
    std::array<int, 512> count{};
    int best = -1;
    for (int r = 0; r < rows_; ++r)
        for (const Out& c : frame_[r]) {
            if (!erasable_[c.pen] || !blank(c)) continue;
            if (++count[c.pen] > (best < 0 ? 0 : count[static_cast<size_t>(best)])) best = c.pen;
        }
    return best;
}

const std::string& Presenter::update(const Screen& screen, const Cursor& cursor) {
    Cols changed[SCREEN_ROWS];
    compose_changes(screen, cursor, changed);
    out_.clear();
    const bool fresh = !valid_;
    bool full = fresh;
    if (fresh) {
        pen_ = -1;
        sgr_on_ = nullptr;
        int ground = dominant_ground();
        if (ground >= 0) pen_to(ground);
        else out_ += "\x1b[0m";
        if (charset_ != Charset::utf8) out_ += "\x1b(B";
        out_ += "\x1b[H\x1b[2J";
        if (ground < 0) {
            sgr_on_ = &reset_parts;
        } else {
            // the cleared screen shows that blank everywhere: only the rest is written
            for (int r = 0; r < rows_; ++r) std::fill(shown_[r], shown_[r] + SCREEN_COLS, Out{' ', static_cast<uint16_t>(ground)});
            for (auto& line : erased_) std::fill(line, line + SCREEN_COLS, true);
            full = false;
        }
        dec_on_ = false;
        at_row_ = at_col_ = 0;
    }
    if (caps_.title_stack && !title_.empty() && title_ != title_shown_) {
        if (title_shown_.empty()) out_ += "\x1b[22;0t";  // keep the user's title to put back
        out_ += "\x1b]2;" + title_ + "\x07";
        title_shown_ = title_;
    }
    for (int r = 0; r < rows_; ++r) {
        if (changed[r].empty()) continue;  // shown as it stands
        const Out* line = frame_[r];
        Out* old = shown_[r];
        int last = changed[r].hi - 1;
        while (!full && last >= changed[r].lo && alike(line[last], old[last])) --last;
        for (int c = changed[r].lo; c <= last;) {
            if (!full && alike(line[c], old[c])) {
                ++c;
                continue;
            }
            move_to(r, c, line);
            c = put_run(r, line, old, c, last, full);
        }
        // the cursor's place after the last column differs between terminals
        if (at_col_ >= SCREEN_COLS) at_row_ = at_col_ = -1;
    }
    bool on = cursor_.visible;
    if (on && erased_[cursor_.row][cursor_.col] && !parts_[frame_[cursor_.row][cursor_.col].pen].fg.empty()) {
        // an erased blank the cursor has come to: written, as erased it may show another foreground
        move_to(cursor_.row, cursor_.col, frame_[cursor_.row]);
        put(frame_[cursor_.row][cursor_.col]);
        erased_[cursor_.row][cursor_.col] = false;
        if (++at_col_ >= SCREEN_COLS) at_row_ = at_col_ = -1;
    }
    if (dec_on_) charset_to(false);

    if (on) {
        move_to(cursor_.row, cursor_.col, frame_[cursor_.row]);
        if (fresh || !cursor_on_) out_ += "\x1b[?25h";
    } else if (fresh || cursor_on_) {
        out_ += "\x1b[?25l";
    }
    cursor_on_ = on;
    valid_ = true;
    return out_;
}

std::string too_small_screen(int cols, int rows) {
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    std::string msg = "Terminal too small: need " + std::to_string(SCREEN_COLS) + "x" + std::to_string(SCREEN_ROWS - 1) +
                      ", now " + std::to_string(cols) + "x" + std::to_string(rows) +
                      ". Enlarge the window; in tmux, \"set status off\" gives a pane its last line back."
                      " F10 or Esc leaves the program.";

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
