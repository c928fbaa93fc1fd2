// A small terminal with autowrap off that understands what the presenter may
// send, and the few motions the shortest byte string may use; anything else
// is an error. REP, ECH and back-colour erase are there only when the model
// has them. Shared by the presenter's tests and the byte benchmarks.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/colorenc.h"
#include "platform/cp437.h"
#include "platform/presenter.h"
#include "platform/video.h"

namespace model {

using platform::SgrParts;

// What a cell looks like: a blank shows no bold, but its colours (a block
// cursor over it shows the foreground), reverse video and underline.
inline SgrParts seen(char32_t u, SgrParts l) {
    if (u == U' ') l.flags &= SgrParts::underline | SgrParts::reverse;
    return l;
}

// What a screen should show: per cell the glyph and the SGR state it is in.
struct Target {
    std::vector<char32_t> ch;
    std::vector<const SgrParts*> look;  // into a table kept for the program's life
    platform::Cursor cursor{};
    bool cursor_on = false;
};

inline Target target_of(const platform::Screen& s, const platform::Cursor& cur, platform::ColorMode mode) {
    static std::vector<SgrParts> parts_of[5];
    std::vector<SgrParts>& parts = parts_of[static_cast<int>(mode)];
    for (int a = static_cast<int>(parts.size()); a < 256; ++a)
        parts.push_back(platform::sgr_parts(static_cast<uint8_t>(a), mode));
    Target t;
    t.ch.reserve(platform::SCREEN_ROWS * platform::SCREEN_COLS);
    t.look.reserve(t.ch.capacity());
    for (int r = 0; r < platform::SCREEN_ROWS; ++r)
        for (int c = 0; c < platform::SCREEN_COLS; ++c) {
            const platform::Cell& cell = s[r][c];
            t.ch.push_back(platform::hides_text(cell.attr, mode) ? U' ' : cp437::to_unicode[cell.ch]);
            t.look.push_back(&parts[cell.attr]);
        }
    t.cursor = cur;
    t.cursor_on = cur.visible && cur.col >= 0 && cur.col < platform::SCREEN_COLS && cur.row >= 0 &&
                  cur.row < platform::SCREEN_ROWS && (cur.row | cur.col);  // the top-left cell is where menus park it
    return t;
}

struct Terminal {
    int cols, rows;
    platform::PresenterCaps caps;
    SgrParts pen{SgrParts::reverse, "junk", "junk"};  // before look, which starts in it
    std::vector<char32_t> ch;
    std::vector<SgrParts> look;  // the SGR state each cell was written or erased in
    int row = 0, col = 0;
    bool cursor_on = true;
    char32_t last = 0;  // the glyph REP repeats, 0 after anything else
    std::string error;  // the first thing it could not take; it stops there
    bool erase_default_fg = false;  // as tmux 3.3: an erased cell keeps only the background

    Terminal(int c = 100, int r = 30, platform::PresenterCaps k = {})
        : cols(c), rows(r), caps(k), ch(static_cast<size_t>(c * r), U'#'), look(ch.size(), pen) {}

    size_t at(int r, int c) const { return static_cast<size_t>(r * cols + c); }

    // Erased cells take the pen's colours where the terminal has back-colour
    // erase, else the terminal's own.
    SgrParts erased() const {
        SgrParts e = erased_by(pen, caps);
        if (erase_default_fg) e.fg.clear();
        return e;
    }
    static SgrParts erased_by(const SgrParts& p, const platform::PresenterCaps& k) {
        return k.bce ? SgrParts{0, p.fg, p.bg} : SgrParts{};
    }

    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    bool print(char32_t u) {
        if (row >= rows || col >= cols) return fail("text outside the terminal");
        ch[at(row, col)] = u;
        look[at(row, col)] = pen;
        if (col < cols - 1) ++col;
        return true;
    }

    void erase(int r, int from, int to) {
        for (int k = from; k < std::min(to, cols); ++k) {
            ch[at(r, k)] = U' ';
            look[at(r, k)] = erased();
        }
    }

    // False, with error set, at the first byte it does not understand.
    bool apply(const std::string& s) {
        for (size_t i = 0; i < s.size() && error.empty();) {
            unsigned char b = static_cast<unsigned char>(s[i]);
            if (b == 0x18) {  // CAN
                ++i;
                last = 0;
            } else if (b == '\r' || b == '\n' || b == '\b') {
                ++i;
                last = 0;
                if (b == '\r') col = 0;
                else if (b == '\b') col = std::max(col - 1, 0);
                else if (++row >= rows) return fail("LF at the bottom would scroll");
            } else if (b == 0x1b) {
                if (i + 1 >= s.size() || s[i + 1] != '[') return fail("not a CSI at " + std::to_string(i));
                size_t j = i + 2;
                while (j < s.size() && (std::strchr("0123456789;?", s[j]) != nullptr)) ++j;
                if (j >= s.size()) return fail("unfinished CSI");
                char32_t repeat = last;
                last = 0;
                control(s.substr(i + 2, j - i - 2), s[j], s.substr(i, j + 1 - i), repeat);
                i = j + 1;
            } else {
                if (b < 0x20) return fail("control byte at " + std::to_string(i));
                const size_t start = i;
                char32_t u = cp437::decode_utf8(s.data(), s.size(), i);
                if (u == 0xFFFDu) return fail("not UTF-8");
                if (!print(u)) return false;
                // A terminal whose REP takes one byte cannot repeat this one.
                last = (i - start == 1 || caps.rep_wide) ? u : 0;
            }
        }
        return error.empty();
    }

    void set_pen(const std::string& p) {
        std::vector<std::string> f;
        for (size_t b = 0;;) {
            size_t e = p.find(';', b);
            f.push_back(p.substr(b, e - b));
            if (e == std::string::npos) break;
            b = e + 1;
        }
        for (size_t k = 0; k < f.size(); ++k) {
            int v = f[k].empty() ? 0 : std::stoi(f[k]);
            auto colour = [&](std::string& to, size_t n) {
                if (k + n >= f.size()) return fail("short colour");
                to = f[k];
                for (size_t m = 1; m <= n; ++m) to += ";" + f[k + m];
                k += n;
                return true;
            };
            if (v == 0) pen = SgrParts{};
            else if (v == 1) pen.flags |= SgrParts::bold;
            else if (v == 4) pen.flags |= SgrParts::underline;
            else if (v == 7) pen.flags |= SgrParts::reverse;
            else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) pen.fg = f[k];
            else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) pen.bg = f[k];
            else if (v == 38 || v == 48) {
                if (k + 1 >= f.size()) return void(fail("short colour"));
                if (!colour(v == 38 ? pen.fg : pen.bg, f[k + 1] == "2" ? 4 : 2)) return;
            } else return void(fail("SGR " + std::to_string(v)));
        }
    }

    void control(const std::string& p, char f, const std::string& whole, char32_t repeat) {
        if (f == 'm') return set_pen(p);
        int n[2] = {0, 0}, field = 0;
        for (char c : p) {
            if (c == ';') ++field;
            else if (c != '?' && field < 2) n[field] = n[field] * 10 + (c - '0');
        }
        int a = n[0], b = n[1], one = std::max(a, 1);
        switch (f) {
        case 'H':
            row = one - 1;
            col = std::max(b, 1) - 1;
            if (row >= rows || col >= cols) fail("CUP outside the terminal");
            break;
        case 'A': row = std::max(row - one, 0); break;
        case 'B': row = std::min(row + one, rows - 1); break;
        case 'C': col = std::min(col + one, cols - 1); break;
        case 'D': col = std::max(col - one, 0); break;
        case 'G': col = std::min(one, cols) - 1; break;
        case 'd': row = std::min(one, rows) - 1; break;
        case 'J':
            if (a != 2) return void(fail("ED " + std::to_string(a)));
            for (int r = 0; r < rows; ++r) erase(r, 0, cols);
            break;
        case 'K':
            if (a != 0) return void(fail("EL " + std::to_string(a)));
            erase(row, col, cols);
            break;
        case 'b':
            if (!caps.rep) return void(fail("REP on a terminal without it"));
            if (repeat == 0) return void(fail("REP not right after a glyph"));
            for (int k = 0; k < one; ++k)
                if (!print(repeat)) return;
            last = repeat;
            break;
        case 'X':
            if (!caps.ech) return void(fail("ECH on a terminal without it"));
            erase(row, col, col + one);
            break;
        case 'h':
        case 'l':
            if (p != "?25") return void(fail("mode " + p));
            cursor_on = f == 'h';
            break;
        default: fail("unexpected sequence " + whole.substr(1));
        }
    }

    // Empty when the terminal shows the target, else where it does not.
    std::string differs(const Target& t) const {
        for (int r = 0; r < platform::SCREEN_ROWS; ++r)
            for (int c = 0; c < platform::SCREEN_COLS; ++c) {
                size_t i = static_cast<size_t>(r * platform::SCREEN_COLS + c);
                char32_t want = t.ch[i];
                const SgrParts& l = look[at(r, c)];
                if (ch[at(r, c)] == want && l == *t.look[i]) continue;  // the quick answer
                SgrParts want_look = seen(want, *t.look[i]), shown = seen(ch[at(r, c)], l);
                if (ch[at(r, c)] != want || !(shown == want_look)) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "row %d col %d: shows U+%X in %s, want U+%X in %s", r, c,
                                  unsigned(ch[at(r, c)]), platform::sgr_full(shown).substr(1).c_str(), unsigned(want),
                                  platform::sgr_full(want_look).substr(1).c_str());
                    return buf;
                }
            }
        if (cursor_on != t.cursor_on) return "cursor shown " + std::to_string(cursor_on);
        if (t.cursor_on && (row != t.cursor.row || col != t.cursor.col))
            return "cursor at " + std::to_string(row) + "," + std::to_string(col);
        return "";
    }
};

}  // namespace model
