// The shortest byte string found that takes a terminal model from what it
// shows to a target screen, built the same way for every change: a dynamic
// programme over each row (literal glyphs, REP, ECH and EL where the model
// has them, any SGR pen that gives a cell its look), rows joined by the
// cheapest motion (CUP, CUU/CUD/LF, CUF/CUB/BS, CR, CHA, VPA). Near exact:
// after an erase or a run the next start is the next column or the next
// changed cell. The yardstick for the presenter's bytes.
#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "terminal_model.h"

namespace model {

namespace shortest_detail {

inline std::string utf8(char32_t u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// CSI n f, the parameter left out where it is the default 1.
inline std::string seq(int n, char f) { return n == 1 ? std::string("\x1b[") + f : "\x1b[" + std::to_string(n) + f; }

inline std::string cup(int r, int c) {
    std::string s = "\x1b[";
    if (r > 0 || c > 0) s += std::to_string(r + 1);
    if (c > 0) s += ";" + std::to_string(c + 1);
    return s + "H";
}

inline void keep_shorter(std::string& best, std::string s) {
    if (s.size() < best.size()) best = std::move(s);
}

inline std::string across(int x0, int x1) {
    if (x0 == x1) return "";
    std::string best = seq(x1 + 1, 'G');
    if (x1 > x0) keep_shorter(best, seq(x1 - x0, 'C'));
    if (x1 < x0) {
        keep_shorter(best, seq(x0 - x1, 'D'));
        if (x0 - x1 <= 3) keep_shorter(best, std::string(static_cast<size_t>(x0 - x1), '\b'));
    }
    keep_shorter(best, "\r" + (x1 > 0 ? seq(x1, 'C') : ""));
    return best;
}

inline std::string down_or_up(int r0, int r1) {
    if (r0 == r1) return "";
    std::string best = seq(r1 + 1, 'd');
    if (r1 > r0) {
        keep_shorter(best, seq(r1 - r0, 'B'));
        if (r1 - r0 <= 3) keep_shorter(best, std::string(static_cast<size_t>(r1 - r0), '\n'));
    } else {
        keep_shorter(best, seq(r0 - r1, 'A'));
    }
    return best;
}

// From (r0, x0) to (r1, x1); x0 -1 where the cursor is not known.
inline std::string motion(int r0, int x0, int r1, int x1) {
    std::string best = cup(r1, x1);
    if (x0 < 0) return best;
    keep_shorter(best, down_or_up(r0, r1) + across(x0, x1));
    if (r1 != r0) keep_shorter(best, "\r" + down_or_up(r0, r1) + (x1 > 0 ? seq(x1, 'C') : ""));
    return best;
}

struct Node {
    size_t cost;
    int prev;
    std::string piece;
};

}  // namespace shortest_detail

// The change from what `from` shows (its pen and cursor as they are, the
// cursor unknown where cursor_known is false) to `to`, within the 80x25
// screen at the top left of the model.
inline std::string shortest_change(const Terminal& from, const Target& to, bool cursor_known = true) {
    using namespace shortest_detail;
    constexpr int W = platform::SCREEN_COLS, H = platform::SCREEN_ROWS;
    const platform::PresenterCaps& caps = from.caps;

    std::vector<SgrParts> pens{from.pen};
    for (const SgrParts* l : to.look)
        if (std::find(pens.begin(), pens.end(), *l) == pens.end()) pens.push_back(*l);
    const int P = static_cast<int>(pens.size());
    std::vector<std::string> sgr(static_cast<size_t>(P * P));
    std::vector<bool> erasable(static_cast<size_t>(P));
    for (int p = 0; p < P; ++p) {
        for (int q = 0; q < P; ++q)
            platform::add_sgr_change(sgr[static_cast<size_t>(p * P + q)], pens[static_cast<size_t>(p)],
                                     pens[static_cast<size_t>(q)]);
        erasable[static_cast<size_t>(p)] = !(pens[static_cast<size_t>(p)].flags & (SgrParts::reverse | SgrParts::underline));
    }

    std::vector<Node> nodes{{0, -1, ""}};
    auto relax = [&](int& slot, int prev, std::string piece) {
        size_t c = nodes[static_cast<size_t>(prev)].cost + piece.size();
        if (slot >= 0 && nodes[static_cast<size_t>(slot)].cost <= c) return;
        slot = static_cast<int>(nodes.size());
        nodes.push_back(Node{c, prev, std::move(piece)});
    };

    // cur[(x + 1) * P + p]: the cursor at column x of row cr (-1 unknown), pen p
    std::vector<int> cur(static_cast<size_t>((W + 2) * P), -1);
    int cr = from.row;
    cur[static_cast<size_t>(((cursor_known ? from.col : -1) + 1) * P)] = 0;

    std::vector<bool> ok_lit(static_cast<size_t>(W * P)), ok_erase(static_cast<size_t>(W * P));
    std::vector<int> next_need(W + 1);
    std::vector<std::string> glyphs(W);
    for (int r = 0; r < H; ++r) {
        next_need[W] = W;
        for (int c = W - 1; c >= 0; --c) {
            size_t i = static_cast<size_t>(r * W + c);
            SgrParts want = seen(to.ch[i], *to.look[i]);
            bool same = from.ch[from.at(r, c)] == to.ch[i] && seen(from.ch[from.at(r, c)], from.look[from.at(r, c)]) == want;
            next_need[c] = same ? next_need[c + 1] : c;
            glyphs[c] = utf8(to.ch[i]);
            for (int q = 0; q < P; ++q) {
                const SgrParts& pen = pens[static_cast<size_t>(q)];
                ok_lit[static_cast<size_t>(c * P + q)] = seen(to.ch[i], pen) == want;
                ok_erase[static_cast<size_t>(c * P + q)] =
                    to.ch[i] == U' ' && erasable[static_cast<size_t>(q)] &&
                    seen(U' ', Terminal::erased_by(pen, caps)) == want;
            }
        }
        if (next_need[0] == W) continue;

        auto at = [P](int x, int p) { return static_cast<size_t>(x * P + p); };
        std::vector<int> S(static_cast<size_t>((W + 1) * P), -1), T(S.size(), -1), R(cur.size(), -1);
        for (int x = -1; x <= W; ++x)
            for (int p = 0; p < P; ++p) {
                int from_node = cur[at(x + 1, p)];
                if (from_node < 0) continue;
                for (int j = 0; j <= next_need[0]; ++j) relax(S[at(j, p)], from_node, motion(cr, x, r, j));
            }
        // After writing up to k with the cursor at x: on to the next column
        // or the next changed cell, or the row is done.
        auto expand = [&](int x, int k, int q, int prev, const std::string& piece) {
            if (x >= from.cols) x = -1;  // where the cursor goes after the last column differs
            int nxt = next_need[k];
            if (nxt == W) return relax(R[at(x + 1, q)], prev, piece);
            relax(S[at(k, q)], prev, piece + (x < 0 ? cup(r, k) : across(x, k)));
            if (nxt != k) relax(S[at(nxt, q)], prev, piece + (x < 0 ? cup(r, nxt) : across(x, nxt)));
        };
        for (int j = 0; j < W; ++j) {
            for (int p = 0; p < P; ++p) {
                int s = S[at(j, p)];
                if (s < 0) continue;
                for (int q = 0; q < P; ++q) relax(T[at(j, q)], s, sgr[static_cast<size_t>(p * P + q)]);
            }
            for (int q = 0; q < P; ++q) {
                int t = T[at(j, q)];
                if (t < 0) continue;
                if (ok_lit[at(j, q)]) {
                    expand(j + 1, j + 1, q, t, glyphs[j]);
                    if (caps.rep && (glyphs[j].size() == 1 || caps.rep_wide))
                        for (int n = 2; j + n <= W && glyphs[j + n - 1] == glyphs[j] && ok_lit[at(j + n - 1, q)]; ++n)
                            expand(j + n, j + n, q, t, glyphs[j] + seq(n - 1, 'b'));
                }
                if (caps.ech)
                    for (int n = 1; j + n <= W && ok_erase[at(j + n - 1, q)]; ++n) expand(j, j + n, q, t, seq(n, 'X'));
                if (from.cols == W) {
                    int n = 0;
                    while (j + n < W && ok_erase[at(j + n, q)]) ++n;
                    if (j + n == W) relax(R[at(j + 1, q)], t, "\x1b[K");
                }
            }
        }
        cur = std::move(R);
        cr = r;
    }

    int best = -1;
    for (int x = -1; x <= W; ++x)
        for (int p = 0; p < P; ++p) {
            int n = cur[static_cast<size_t>((x + 1) * P + p)];
            if (n < 0) continue;
            relax(best, n, to.cursor_on ? motion(cr, x, to.cursor.row, to.cursor.col) : "");
        }
    std::vector<const std::string*> pieces;
    for (int n = best; n >= 0; n = nodes[static_cast<size_t>(n)].prev) pieces.push_back(&nodes[static_cast<size_t>(n)].piece);
    std::string out;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out += **it;
    if (!cursor_known || to.cursor_on != from.cursor_on) out += to.cursor_on ? "\x1b[?25h" : "\x1b[?25l";
    return out;
}

// A first screen on a terminal whose contents, pen and cursor are unknown:
// a clear in the pen that leaves least to write (the default one, or where
// erased cells take the pen's colours, one of the commonest blanks'), then
// the change from there.
inline std::string shortest_first(const Terminal& blank, const Target& to) {
    std::vector<std::pair<size_t, SgrParts>> grounds;
    if (blank.caps.bce)
        for (size_t i = 0; i < to.ch.size(); ++i) {
            if (to.ch[i] != U' ' || (to.look[i]->flags & (SgrParts::reverse | SgrParts::underline))) continue;
            const SgrParts& g = *to.look[i];
            auto it = std::find_if(grounds.begin(), grounds.end(), [&](auto& e) { return e.second == g; });
            if (it == grounds.end()) grounds.push_back({1, g});
            else ++it->first;
        }
    std::sort(grounds.begin(), grounds.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (grounds.size() > 3) grounds.resize(3);
    grounds.push_back({0, SgrParts{}});
    std::string best;
    for (auto& [n, ground] : grounds) {
        Terminal t = blank;
        std::string s = platform::sgr_full(ground) + "\x1b[2J";
        t.apply(s);
        s += shortest_change(t, to, false);
        if (best.empty() || s.size() < best.size()) best = s;
    }
    return best;
}

}  // namespace model
