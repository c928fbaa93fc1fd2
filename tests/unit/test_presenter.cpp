#include "platform/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/colorenc.h"
#include "platform/cp437.h"
#include "../support/shortest_change.h"

using namespace platform;

namespace {

// The shared terminal model, failing the test where it cannot follow.
struct Emulator : model::Terminal {
    using model::Terminal::Terminal;
    void apply(const std::string& s) { ASSERT_TRUE(Terminal::apply(s)) << error; }
    void expect_shows(const Screen& s, const Cursor& cur, ColorMode mode) const {
        ASSERT_EQ(differs(model::target_of(s, cur, mode)), "");
        // beyond the screen the terminal stays blank in its own colours
        for (int r = 0; r < rows; ++r)
            for (int c = r < SCREEN_ROWS ? SCREEN_COLS : 0; c < cols; ++c)
                ASSERT_TRUE(ch[at(r, c)] == U' ' && look[at(r, c)].bg.empty()) << "row " << r << " col " << c;
    }
};

void fill(Screen& s, uint8_t ch, uint8_t attr) {
    for (auto& line : s)
        for (auto& c : line) c = Cell{ch, attr};
}

void write(Screen& s, int row, int col, const char* text, uint8_t attr) {
    for (int i = 0; text[i]; ++i) s[row][col + i] = Cell{static_cast<uint8_t>(text[i]), attr};
}

size_t count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
}

// A worksheet-like screen: blue ground, framed, a menu line, a status line.
void typical_screen(Screen& s) {
    fill(s, ' ', 0x1F);
    for (int c = 0; c < SCREEN_COLS; ++c) {
        s[0][c] = Cell{0xCD, 0x1E};
        s[22][c] = Cell{0xC4, 0x1E};
        s[24][c] = Cell{' ', 0x70};
    }
    for (int r = 1; r < 22; ++r) {
        s[r][0] = s[r][79] = Cell{0xB3, 0x1E};
        for (int c = 1; c < 79; c += 13) s[r][c + 12 < 79 ? c + 12 : 78] = Cell{0xB3, 0x1E};
        write(s, r, 2, "Ambient  20.0 \xF8" "F", 0x1F);
        write(s, r, 15, "  12.50", 0x17);
        write(s, r, 28, "Steel", 0x1B);
    }
    write(s, 23, 1, "F1 Calc  F2 Help  F3 File  F4 Columns  F5 Print  F6 Units  F10 Exit", 0x1F);
    for (int c : {1, 10, 19, 28, 40, 50, 60}) s[23][c].attr = 0x1E;
    write(s, 24, 1, "Enter the ambient temperature", 0x70);
}

}  // namespace

TEST(Presenter, FirstFrameClearsAndPaintsEverything) {
    Screen s;
    typical_screen(s);
    s[3][4] = Cell{0, 0x1F};     // NUL shows blank
    s[3][5] = Cell{1, 0x1F};     // control-range glyphs show as themselves
    s[3][6] = Cell{0x7F, 0x1F};
    Cursor cur{10, 5, true};
    for (ColorMode mode : {ColorMode::truecolor, ColorMode::xterm256, ColorMode::ansi16, ColorMode::ansi8,
                           ColorMode::mono}) {
        Presenter p(mode);
        Emulator term;
        term.apply(p.update(s, cur));
        term.expect_shows(s, cur, mode);
        // beyond the 80x25 screen the larger terminal is blank
        EXPECT_EQ(term.ch[term.at(27, 90)], U' ');
        EXPECT_EQ(term.ch[term.at(3, 85)], U' ');
        EXPECT_EQ(term.ch[term.at(3, 5)], U'\u263A');
    }
}

// Every shortening checked on a terminal that has it and on one that lacks
// it: the same screen either way, fewer bytes where it is there. EL and the
// clear in the commonest ground need a terminal of exactly 80x25, so each
// terminal comes in that size and a larger one. Now and then the shortest
// change found from the same state is replayed too: it must show the same
// screen and never be longer than the presenter's.
TEST(Presenter, RandomEditsKeepTheTerminalInStep) {
    const PresenterCaps models[] = {{},
                                    {true, false, false},
                                    {true, false, false, true},
                                    {false, true, false},
                                    {false, true, true},
                                    {true, true, true},
                                    {true, true, true, true}};
    const uint8_t attrs[] = {0x1F, 0x1E, 0x70, 0x07, 0x00, 0x08, 0x4F, 0xF1};
    for (ColorMode mode : {ColorMode::truecolor, ColorMode::ansi16, ColorMode::ansi8, ColorMode::mono}) {
        size_t plain_bytes = 0;
        for (const PresenterCaps& caps : models) {
            size_t wide_bytes = 0;
            for (bool exact : {false, true}) {
                std::mt19937 rng(7);
                auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
                Presenter p(mode, Charset::utf8, caps);
                Emulator term(exact ? 80 : 100, exact ? 25 : 30, caps);
                p.set_size(term.cols, term.rows);
                Screen s;
                fill(s, ' ', 0x07);
                Cursor cur{};
                size_t bytes = 0;
                for (int frame = 0; frame < 300; ++frame) {
                    // runs of varied length, with gaps of a cell or two to bridge;
                    // some of one glyph or of blanks, long enough to shorten
                    for (int edits = pick(6); edits > 0; --edits) {
                        int r = pick(SCREEN_ROWS), c = pick(SCREEN_COLS), len = 1 + pick(pick(3) ? 12 : 40);
                        uint8_t attr = attrs[pick(8)];
                        bool same = pick(3) == 0;
                        uint8_t one = pick(2) ? ' ' : static_cast<uint8_t>(pick(256));
                        for (int k = 0; k < len && c + k < SCREEN_COLS; ++k) {
                            if (same) s[r][c + k] = Cell{one, attr};
                            else if (pick(4))
                                s[r][c + k] = Cell{static_cast<uint8_t>(pick(256)), pick(3) ? attr : attrs[pick(8)]};
                        }
                    }
                    cur = Cursor{pick(SCREEN_COLS + 2) - 1, pick(SCREEN_ROWS), pick(5) != 0};
                    if (frame % 97 == 0) p.invalidate();
                    const std::string& out = p.update(s, cur);
                    bytes += out.size();
                    if (exact && frame % 73 == 5) {
                        model::Target want = model::target_of(s, cur, mode);
                        Emulator least = term;
                        std::string shortest = model::shortest_change(least, want);
                        ASSERT_NO_FATAL_FAILURE(least.apply(shortest));
                        ASSERT_NO_FATAL_FAILURE(least.expect_shows(s, cur, mode)) << "the shortest, frame " << frame;
                        EXPECT_LE(shortest.size(), out.size()) << "frame " << frame;
                    }
                    term.apply(out);
                    ASSERT_NO_FATAL_FAILURE(term.expect_shows(s, cur, mode))
                        << "frame " << frame << " rep " << caps.rep << " ech " << caps.ech << " bce " << caps.bce
                        << " 80x25 " << exact;
                }
                if (!exact) {
                    wide_bytes = bytes;
                    if (!caps.rep && !caps.ech) {
                        plain_bytes = bytes;
                    } else if (caps.rep || mode == ColorMode::mono || caps.bce) {
                        EXPECT_LT(bytes, plain_bytes);
                    }
                } else if (caps.bce || mode == ColorMode::mono) {
                    EXPECT_LT(bytes, wide_bytes);  // EL, and the clear in the commonest ground
                } else {
                    EXPECT_LE(bytes, wide_bytes);
                }
            }
        }
    }
}

TEST(Presenter, RunsOfOneGlyphAreRepeatedAndBlanksErasedWhereTheTerminalCan) {
    Screen s;
    typical_screen(s);
    Cursor cur{3, 2, true};
    Presenter plain(ColorMode::ansi16), rep(ColorMode::ansi16, Charset::utf8, {true, true, true, true});
    plain.update(s, cur);
    rep.update(s, cur);
    for (int c = 1; c < 79; ++c) s[10][c] = Cell{0xB0, 0x1E};
    EXPECT_EQ(rep.update(s, cur), "\x1b[11;2H\x1b[93;44m\xe2\x96\x91\x1b[77b\x1b[3;4H");
    EXPECT_GT(plain.update(s, cur).size(), 78u * 3);
    // blanks at the end of a row are erased in place, in the background;
    // within a row a repeat costs no move after it
    for (int c = 20; c < 80; ++c) s[12][c] = Cell{' ', 0x1F};
    EXPECT_EQ(rep.update(s, cur), "\x1b[13;21H\x1b[97m\x1b[60X\x1b[3;4H");
    for (int c = 20; c < 60; ++c) s[12][c] = Cell{' ', 0x4F};
    s[12][70] = Cell{'Z', 0x4F};
    EXPECT_EQ(rep.update(s, cur), "\x1b[13;21H\x1b[41m \x1b[39b\x1b[10CZ\x1b[3;4H");
    // without back-colour erase only a blank of the default ground is erased
    Presenter no_bce(ColorMode::ansi16, Charset::utf8, {false, true, false});
    no_bce.update(s, cur);
    for (int c = 20; c < 80; ++c) s[12][c] = Cell{' ', 0x1F};
    EXPECT_EQ(no_bce.update(s, cur).find('X'), std::string::npos);
    // the DEC set: the repeat follows the glyph, before the switch back
    Presenter dec(ColorMode::ansi16, Charset::ascii, {true, false, false});
    dec.update(s, cur);
    for (int c = 1; c < 79; ++c) s[10][c] = Cell{0xC4, 0x1E};
    EXPECT_NE(dec.update(s, cur).find("\x1b(0q\x1b[77b\x1b(B"), std::string::npos);
}

TEST(Presenter, UnchangedFrameWritesNothingAndCursorMovesAlone) {
    Screen s;
    typical_screen(s);
    Presenter p(ColorMode::truecolor);
    p.update(s, Cursor{3, 2, true});
    EXPECT_EQ(p.update(s, Cursor{3, 2, true}), "");
    EXPECT_EQ(p.update(s, Cursor{20, 4, true}), "\x1b[5;21H");
    EXPECT_EQ(p.update(s, Cursor{0, 0, true}), "\x1b[?25l");  // parked by a menu: hidden
    EXPECT_EQ(p.update(s, Cursor{20, 4, true}), "\x1b[?25h");
    EXPECT_EQ(p.update(s, Cursor{20, 4, false}), "\x1b[?25l");
    EXPECT_EQ(p.update(s, Cursor{80, 4, true}), "");  // off screen: stays hidden
    EXPECT_EQ(p.update(s, Cursor{0, 9, true}), "\x1b[10H\x1b[?25h");
}

TEST(Presenter, AChangedCellIsPlacedThenWritten) {
    Screen s;
    fill(s, ' ', 0x07);
    Presenter p(ColorMode::ansi16);
    p.update(s, Cursor{0, 0, false});
    s[6][10] = Cell{'A', 0x07};
    EXPECT_EQ(p.update(s, Cursor{0, 0, false}), "\x1b[7;11HA");
    // a two-cell gap in the same attribute is rewritten, not jumped
    s[6][10] = Cell{'B', 0x07};
    s[6][13] = Cell{'C', 0x07};
    EXPECT_EQ(p.update(s, Cursor{0, 0, false}), "\r\x1b[10CB  C");  // back along the row
    // a long gap is a forward move
    s[6][10] = Cell{'D', 0x07};
    s[6][40] = Cell{'E', 0x1E};
    EXPECT_EQ(p.update(s, Cursor{0, 0, false}), "\r\x1b[10CD\x1b[29C\x1b[93;44mE");  // only what differs
}

// A block cursor over a blank shows the blank's foreground, so a blank whose
// foreground changes is written again, and in its own pen.
TEST(Presenter, ABlankKeepsItsForeground) {
    Screen s;
    fill(s, ' ', 0x1F);
    Presenter p(ColorMode::ansi16, Charset::utf8, {true, true, true, true});
    p.set_size(80, 25);
    p.update(s, Cursor{0, 0, false});
    s[3][5].attr = 0x1E;
    EXPECT_EQ(p.update(s, Cursor{0, 0, false}), "\x1b[4;6H\x1b[93m ");
    s[3][6] = Cell{0, 0x1E};  // a NUL shows as the blank it is
    s[3][5].ch = 0;
    EXPECT_EQ(p.update(s, Cursor{0, 0, false}), " ");
}

// tmux gives an erased cell its default foreground: the cell under the
// cursor is written, whether the blank is new or was erased before.
TEST(Presenter, TheCellUnderTheCursorIsNeverLeftErased) {
    const PresenterCaps tmux{true, true, true, false};
    Screen s;
    fill(s, ' ', 0x1F);
    write(s, 5, 10, "Ambient", 0x1E);
    for (int c = 20; c < 30; ++c) s[5][c] = Cell{' ', 0x70};  // a field, the cursor in it
    Presenter p(ColorMode::ansi16, Charset::utf8, tmux);
    p.set_size(80, 25);
    Emulator term(80, 25, tmux);
    term.erase_default_fg = true;
    auto cursor_cell_keeps_its_look = [&](const Cursor& cur) {
        term.apply(p.update(s, cur));
        model::Target want = model::target_of(s, cur, ColorMode::ansi16);
        size_t i = static_cast<size_t>(cur.row * SCREEN_COLS + cur.col);
        EXPECT_EQ(term.look[term.at(cur.row, cur.col)].fg, want.look[i]->fg) << cur.row << "," << cur.col;
    };
    cursor_cell_keeps_its_look(Cursor{24, 5, true});  // the first frame
    for (int c = 0; c < 80; ++c) s[8][c] = Cell{' ', 0x70};
    cursor_cell_keeps_its_look(Cursor{40, 8, true});  // a new run of blanks under it
    cursor_cell_keeps_its_look(Cursor{3, 8, true});   // moved onto blanks erased before
    cursor_cell_keeps_its_look(Cursor{70, 20, true}); // onto the ground the first clear left
}

TEST(Presenter, OneSgrPerAttributeRun) {
    Screen s;
    fill(s, 0xB0, 0x1E);
    Presenter p(ColorMode::truecolor);
    std::string out = p.update(s, Cursor{0, 0, false});
    EXPECT_EQ(count(out, "m"), 2u);  // the reset, then yellow on blue once
    EXPECT_EQ(count(out, "48;2;0;0;170"), 1u);
    EXPECT_EQ(count(out, "\xe2\x96\x91"), 2000u);  // ░
}

TEST(Presenter, StaysWithinItsByteBudgets) {
    Screen s;
    typical_screen(s);
    Presenter p(ColorMode::truecolor);
    std::string full = p.update(s, Cursor{2, 24, true});
    EXPECT_LT(full.size(), 16u * 1024);

    // the highlight bar leaves one 10-cell cell for the next; the label changes
    for (int c = 15; c < 25; ++c) s[4][c].attr = 0x70;
    p.update(s, Cursor{15, 4, true});
    for (int c = 15; c < 25; ++c) {
        s[4][c].attr = 0x17;
        s[5][c].attr = 0x70;
    }
    write(s, 24, 1, "Enter the heat-up time, minutes", 0x70);
    std::string move = p.update(s, Cursor{15, 5, true});
    EXPECT_LT(move.size(), 300u);
}

TEST(Presenter, InvalidateRepaintsEverything) {
    Screen s;
    typical_screen(s);
    Presenter p(ColorMode::ansi8);
    Emulator term;
    Cursor cur{3, 3, true};
    term.apply(p.update(s, cur));
    std::fill(term.ch.begin(), term.ch.end(), U'?');  // the terminal lost its contents
    term.cursor_on = false;
    p.invalidate();
    term.apply(p.update(s, cur));
    term.expect_shows(s, cur, ColorMode::ansi8);
}

TEST(TooSmallScreen, MessageFitsAndIsCentred) {
    struct Size {
        int cols, rows;
    };
    for (Size z : {Size{60, 20}, Size{79, 25}, Size{20, 6}, Size{9, 3}, Size{1, 1}}) {
        Emulator term(z.cols, z.rows);
        ASSERT_NO_FATAL_FAILURE(term.apply(too_small_screen(z.cols, z.rows))) << z.cols << "x" << z.rows;
        EXPECT_FALSE(term.cursor_on);
        std::string shown;
        int first = -1, last = -1;
        for (int r = 0; r < z.rows; ++r) {
            std::string line;
            for (int c = 0; c < z.cols; ++c) line += static_cast<char>(term.ch[term.at(r, c)]);
            size_t b = line.find_first_not_of(' '), e = line.find_last_not_of(' ');
            if (b == std::string::npos) continue;
            if (first < 0) first = r;
            last = r;
            int left = static_cast<int>(b), right = z.cols - 1 - static_cast<int>(e);
            EXPECT_TRUE(left - right == 0 || left - right == -1) << line;
            shown += (shown.empty() ? "" : " ") + line.substr(b, e - b + 1);
        }
        std::string size = std::to_string(z.cols) + "x" + std::to_string(z.rows);
        if (z.cols >= 60) {
            EXPECT_EQ(shown, "Terminal too small: need 80x24, now " + size +
                                 ". Enlarge the window; in tmux, \"set status off\" gives a pane its last line back."
                                 " F10 or Esc leaves the program.");
            EXPECT_LE(first - (z.rows - 1 - last), 0);
            EXPECT_GE(first - (z.rows - 1 - last), -1);
        } else {
            EXPECT_FALSE(shown.empty());
        }
    }
}

TEST(Presenter, WithoutUtf8LinesComeFromDecGraphicsAndTheRestFitsOneByte) {
    Screen s;
    typical_screen(s);
    write(s, 5, 40, "100 \xEA at 0\xF8" "C \xB0\xB0 \x82", 0x17);  // 100 Ω at 0°C ░░ é
    for (Charset cs : {Charset::ascii, Charset::latin1}) {
        Presenter p(ColorMode::ansi16, cs);
        std::string out = p.update(s, Cursor{3, 2, true});
        bool latin1 = cs == Charset::latin1;
        for (unsigned char c : out)
            if (c >= 0x80) {
                EXPECT_TRUE(latin1 && c >= 0xA0) << "byte " << int{c};
            }
        // ─ and │ are DEC q and x, and the terminal is back in ASCII at the end
        EXPECT_NE(out.find("\x1b(0qqqq"), std::string::npos);
        EXPECT_EQ(out.rfind("\x1b(B"), out.rfind("\x1b(") );
        std::string want = latin1 ? "100 O at 0\xB0" "C \x1b(0" "aa\x1b(B \xE9" : "100 O at 0\x1b(0" "f\x1b(B" "C \x1b(0" "aa\x1b(B e";
        EXPECT_NE(out.find(want), std::string::npos) << testing::PrintToString(out);
        // a changed cell in the middle of lines keeps the shift state right
        s[22][10].ch = 0xC5;  // ┼
        std::string change = p.update(s, Cursor{3, 2, true});
        EXPECT_EQ(change.substr(0, 8), "\x1b[23;11H");
        EXPECT_NE(change.find("m\x1b(0n\x1b(B"), std::string::npos) << testing::PrintToString(change);
        s[22][10].ch = 0xC4;
    }
    for (int b = 0x80; b < 256; ++b) {
        TermGlyph g = term_glyph(static_cast<uint8_t>(b), Charset::ascii);
        EXPECT_TRUE(g.byte >= 0x20 && g.byte < 0x7F) << b;
    }
    EXPECT_EQ(charset_from_codeset("UTF-8"), Charset::utf8);
    EXPECT_EQ(charset_from_codeset("utf8"), Charset::utf8);
    EXPECT_EQ(charset_from_codeset("ISO-8859-1"), Charset::latin1);
    EXPECT_EQ(charset_from_codeset("ANSI_X3.4-1968"), Charset::ascii);
    EXPECT_EQ(charset_from_codeset(nullptr), Charset::ascii);
}

// The text of terminal row r of a short frame, as an Emulator after frames.
std::string shown_row(const Emulator& e, int r) {
    std::string line;
    for (int c = 0; c < SCREEN_COLS; ++c) line += static_cast<char>(e.ch[e.at(r, c)]);
    return line;
}

// Drops the OSC and title-stack sequences the Emulator does not know.
std::string without_title(std::string s) {
    for (size_t p; (p = s.find("\x1b]2;")) != std::string::npos;) s.erase(p, s.find('\x07', p) + 1 - p);
    for (size_t p; (p = s.find("\x1b[22;0t")) != std::string::npos;) s.erase(p, 7);
    return s;
}

TEST(Presenter, TwentyFourLinesLeaveOutTheSpareRowAndShowTheNoticeAsTitle) {
    ShortScreen keep = short_screen;
    short_screen = ShortScreen{25, 55, 13, 23};  // as rtd sets it
    Screen s;
    fill(s, ' ', 0x17);
    for (int r = 0; r < SCREEN_ROWS; ++r)
        if (r != 12) write(s, r, 0, ("row " + std::to_string(r + 1)).c_str(), 0x17);
    write(s, 24, 54, "Kavex Ohmtable version 1.0", 0x31);

    Presenter p(ColorMode::truecolor);
    p.set_size(80, 24);
    Emulator e(80, 24);
    std::string out = p.update(s, Cursor{0, 24, true});
    EXPECT_NE(out.find("\x1b[22;0t\x1b]2;Kavex Ohmtable version 1.0\x07"), std::string::npos);
    EXPECT_TRUE(p.title_sent());
    ASSERT_NO_FATAL_FAILURE(e.apply(without_title(out)));
    EXPECT_EQ(shown_row(e, 11).substr(0, 6), "row 12");
    EXPECT_EQ(shown_row(e, 12).substr(0, 6), "row 14");
    EXPECT_EQ(shown_row(e, 23), "row 25" + std::string(74, ' '));  // the notice is off the row
    EXPECT_EQ(e.row, 23);

    // A window over the spare row: the fallback row goes instead.
    write(s, 12, 3, "\xB3 table \xB3", 0x71);
    ASSERT_NO_FATAL_FAILURE(e.apply(without_title(p.update(s, Cursor{0, 24, true}))));
    EXPECT_EQ(shown_row(e, 12).substr(5, 5), "table");
    EXPECT_EQ(shown_row(e, 21).substr(0, 6), "row 22");
    EXPECT_EQ(shown_row(e, 22).substr(0, 6), "row 24");
    EXPECT_EQ(p.update(s, Cursor{0, 24, true}), "");  // the title is sent once

    // Where the title cannot be put back at exit, none is set.
    Presenter screen(ColorMode::truecolor, Charset::utf8, PresenterCaps{false, false, false, false, false});
    screen.set_size(80, 24);
    EXPECT_EQ(screen.update(s, Cursor{0, 24, true}).find("\x1b]2;"), std::string::npos);
    EXPECT_FALSE(screen.title_sent());

    // A note covers the bottom line until cleared.
    p.set_note("Not suspended");
    ASSERT_NO_FATAL_FAILURE(e.apply(p.update(s, Cursor{0, 24, true})));
    EXPECT_EQ(shown_row(e, 23).substr(0, 14), "Not suspended ");
    EXPECT_FALSE(e.cursor_on);
    p.set_note("");
    ASSERT_NO_FATAL_FAILURE(e.apply(p.update(s, Cursor{0, 24, true})));
    EXPECT_EQ(shown_row(e, 23).substr(0, 7), "row 25 ");

    // 25 lines again: everything, as it is.
    p.set_size(80, 25);
    Emulator full(80, 25);
    ASSERT_NO_FATAL_FAILURE(full.apply(p.update(s, Cursor{0, 24, true})));
    ASSERT_NO_FATAL_FAILURE(full.expect_shows(s, Cursor{0, 24, true}, ColorMode::truecolor));
    short_screen = keep;
}

TEST(Presenter, MonochromeBarDiffersFromCellsOfItsAttribute) {
    Screen s;
    fill(s, ' ', 0x78);
    write(s, 4, 21, "  12.5    ", 0x78);
    s[4][30] = Cell{'x', 0x02};  // a window over the end of the bar keeps its own look
    video_bar = Bar{4, 21, 10, 0x78};
    Presenter p(ColorMode::mono);
    std::string out = p.update(s, Cursor{21, 4, true});
    video_bar = Bar{};
    EXPECT_NE(sgr_bar(0x78, ColorMode::mono), sgr(0x78, ColorMode::mono));
    // bold reverse, bold alone for the bar, plain for the window, then back
    EXPECT_NE(out.find("\x1b[1;7m"), std::string::npos);
    EXPECT_NE(out.find("\x1b[0;1m  12.5   \x1b[0mx\x1b[1;7m"), std::string::npos) << testing::PrintToString(out)
        << testing::PrintToString(out);
    EXPECT_EQ(sgr_bar(0x47, ColorMode::ansi16), sgr(0x47, ColorMode::ansi16));
    // the bar removed: its cells are written again in the cells' own attribute
    EXPECT_NE(p.update(s, Cursor{21, 4, true}).find("  12.5"), std::string::npos);
}

// Keys change a few cells and move the bar (which monochrome marks): each
// frame must show what a whole repaint would, the cells not looked at again
// included.
TEST(Presenter, SmallEditsAndAMovingBarShowWhatAWholeRepaintShows) {
    const uint8_t attrs[] = {0x78, 0x70, 0x07, 0x0F};
    const PresenterCaps caps{true, true, true};
    for (ColorMode mode : {ColorMode::mono, ColorMode::truecolor}) {
        std::mt19937 rng(11);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Presenter p(mode, Charset::utf8, caps);
        Emulator term(SCREEN_COLS, SCREEN_ROWS, caps);
        p.set_size(term.cols, term.rows);
        Screen s;
        fill(s, ' ', 0x78);
        for (int frame = 0; frame < 400; ++frame) {
            if (pick(4)) {
                int r = pick(SCREEN_ROWS), c = pick(SCREEN_COLS), len = 1 + pick(12);
                for (int k = 0; k < len && c + k < SCREEN_COLS; ++k)
                    s[r][c + k] = Cell{static_cast<uint8_t>(pick(3) ? 'a' + pick(26) : 0xB0 + pick(3)), attrs[pick(4)]};
            }
            video_bar = pick(4) ? Bar{pick(SCREEN_ROWS), pick(SCREEN_COLS - 5) - 2, 10, attrs[pick(2)]} : Bar{};
            const Cursor cur{pick(SCREEN_COLS), pick(SCREEN_ROWS), pick(5) != 0};
            ASSERT_NO_FATAL_FAILURE(term.apply(p.update(s, cur)));

            Presenter fresh(mode, Charset::utf8, caps);
            Emulator whole(SCREEN_COLS, SCREEN_ROWS, caps);
            fresh.set_size(whole.cols, whole.rows);
            ASSERT_NO_FATAL_FAILURE(whole.apply(fresh.update(s, cur)));
            for (int r = 0; r < SCREEN_ROWS; ++r)
                for (int c = 0; c < SCREEN_COLS; ++c) {
                    const size_t i = whole.at(r, c);
                    ASSERT_TRUE(term.ch[i] == whole.ch[i] &&
                                model::seen(term.ch[i], term.look[i]) == model::seen(whole.ch[i], whole.look[i]))
                        << "frame " << frame << " row " << r << " col " << c << " mono " << (mode == ColorMode::mono);
                }
            ASSERT_EQ(term.cursor_on, whole.cursor_on) << "frame " << frame;
            if (whole.cursor_on) {
                ASSERT_TRUE(term.row == whole.row && term.col == whole.col) << "frame " << frame;
            }
        }
        video_bar = Bar{};
    }
}
