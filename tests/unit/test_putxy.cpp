#include <string>

#include "platform/cp437.h"
#include "tool/putxy.h"
#include "toolkit_fixture.h"

using namespace tool;
using platform::video;

class Putxy : public Toolkit {
protected:
    // A row of dots in attr, so untouched cells show.
    static void dots(int row, int attr_value) {
        for (int c = 0; c < 80; ++c) video[row - 1][c] = {'.', static_cast<uint8_t>(attr_value)};
    }
    // 'H' where the cell holds hi, '.' where it holds lo, '?' otherwise.
    static std::string mask(int col, int row, int len, int lo, int hi) {
        std::string m;
        for (int c = col; c < col + len; ++c) {
            int a = attr(c, row);
            m += a == hi ? 'H' : a == lo ? '.' : '?';
        }
        return m;
    }
};

TEST_F(Putxy, BracesHighlightAndTakeNoCell) {
    struct {
        const char* s;
        const char* shown;  // the row from column 5, dots untouched
        const char* hl;
    } cases[] = {
        {"{F1:}Help", "F1:Help..", "HHH......"},
        {"a{}b", "ab..", "...."},
        {"{{x}y", "{xy..", "HH..."},  // the second brace is shown
        {"a}}b", "a}b..", "....."},
        {"{a}b{c", "abc..", "H.H.."},
        {"x@y", "x@y..", "....."},    // no meaning for an at sign here
        {"{}", "...", "..."},
        {"ab{", "ab..", "...."},
        {"", "..", ".."},
    };
    for (auto c : cases) {
        reset();
        dots(1, MAIN);
        putxy(c.s, 5, 1);
        int n = static_cast<int>(std::string(c.shown).size());
        EXPECT_EQ(text(5, 1, n), c.shown) << c.s;
        EXPECT_EQ(mask(5, 1, n, MAIN, MAINHI), c.hl) << c.s;
        EXPECT_EQ(text(1, 1, 4), "....") << c.s;
    }
}

TEST_F(Putxy, PlainTextKeepsTheCellsAttributes) {
    dots(3, MAIN);
    video[2][10].attr = static_cast<uint8_t>(MAINHI);  // left from an earlier write
    video[2][11].attr = 0x5E;
    putxy("{F1:}Help", 8, 3);
    EXPECT_EQ(text(8, 3, 7), "F1:Help");
    EXPECT_EQ(attr(10, 3), MAINHI);
    EXPECT_EQ(attr(11, 3), MAINHI);  // stays highlighted though not marked
    EXPECT_EQ(attr(12, 3), 0x5E);
    EXPECT_EQ(attr(13, 3), MAIN);
}

TEST_F(Putxy, PutrunFillsWithinItsRowAndKeepsTheAttributes) {
    struct {
        int n, x, y;
        const char* row;  // the row after, dots untouched
    } cases[] = {
        {5, 3, 2, "..xxxxx........."},
        {3, 1, 2, "xxx............."},  // shorter than a word
        {9, 2, 2, ".xxxxxxxxx......"},  // words and a tail
        {0, 3, 2, "................"},
        {-4, 3, 2, "................"},
        {5, 0, 2, "................"},   // off the screen: nothing
        {5, 81, 2, "................"},
        {5, 3, 0, "................"},
        {5, 3, 26, "................"},
    };
    for (const auto& k : cases) {
        for (int r = 1; r <= 3; ++r) dots(r, MAIN);
        for (int c = 0; c < 80; ++c) video[1][c].attr = static_cast<uint8_t>(c);
        putrun('x', k.n, k.x, k.y);
        EXPECT_EQ(text(1, 2, 16), k.row) << k.n << " at " << k.x << "," << k.y;
        for (int c = 0; c < 80; ++c) ASSERT_EQ(attr(c + 1, 2), c) << "column " << c + 1;
        EXPECT_EQ(text(1, 1, 80), std::string(80, '.'));
        EXPECT_EQ(text(1, 3, 80), std::string(80, '.'));
    }
    // To the row's end and no further, from any column.
    for (int x : {1, 2, 3, 4, 5, 77, 80}) {
        for (int r = 1; r <= 3; ++r) dots(r, MAIN);
        putrun(' ', 200, x, 2);
        EXPECT_EQ(text(1, 2, 80), std::string(static_cast<size_t>(x - 1), '.') + std::string(static_cast<size_t>(81 - x), ' '));
        EXPECT_EQ(text(1, 3, 80), std::string(80, '.')) << x;
        EXPECT_EQ(mask(1, 2, 80, MAIN, MAINHI), std::string(80, '.'));
    }
}

TEST_F(Putxy, HighlightPartnerIsTheFirstMatchInOrder) {
    auto check = [&](const char* scheme, std::initializer_list<std::pair<int, int>> pairs) {
        int col = 1;
        for (auto [plain, hi] : pairs) {
            video[4][col - 1].attr = static_cast<uint8_t>(plain);
            putxy("{x", col, 5);
            EXPECT_EQ(attr(col, 5), hi) << scheme << " " << std::hex << plain;
            ++col;
        }
    };
    check("colour", {{0x71, 0x74}, {0x47, 0x4B}, {0x31, 0x3B}, {0x17, 0x1C}, {0x1E, 0x1E}, {0x74, 0x74}});
    set_mono_scheme();
    // NORMAL equals BOXREV, so it takes BOXREVHI rather than NORMALHI.
    check("mono", {{0x12, 0x1A}, {0x02, 0x0A}, {0x78, 0x70}, {0x22, 0x2A}, {0x07, 0x07}});
}

TEST_F(Putxy, OriginZeroWritesAtTheCursorAndNothingClips) {
    conio::gotoxy(7, 9);
    putxy("here", 0, 0);
    EXPECT_EQ(text(7, 9, 4), "here");

    putxy("ABCDEF", 78, 2);
    EXPECT_EQ(text(78, 2, 3), "ABC");
    EXPECT_EQ(text(1, 3, 3), "DEF");
    // The screen's last cell ends it, highlighted to there.
    dots(1, MAIN);
    dots(25, MAIN);
    putxy("{ABC", 79, 25);
    EXPECT_EQ(text(78, 25, 3), ".AB");
    EXPECT_EQ(mask(79, 25, 2, MAIN, MAINHI), "HH");
    EXPECT_EQ(text(1, 1, 2), "..");
    // The cursor is not moved by either.
    EXPECT_EQ(conio::wherex(), 7);
    EXPECT_EQ(conio::wherey(), 9);
}

TEST_F(Putxy, PutxyvarSubstitutesArgumentsInOrder) {
    dots(24, MESSAGE);
    putxyvar("File @ saved in @.", 1, 24, {"A.WAT", "/tmp"});
    EXPECT_EQ(text(1, 24, 27), "File A.WAT saved in /tmp...");
    EXPECT_EQ(mask(1, 24, 27, MESSAGE, MESSAGEHI), std::string(27, '.'));

    // An argument ending in a brace, or an empty one, ends the whole output.
    dots(10, BOX);
    putxyvar("ab@cd", 1, 10, {""});
    EXPECT_EQ(text(1, 10, 5), "ab...");
    putxyvar("xy@zz", 20, 10, {"1{"});
    EXPECT_EQ(text(20, 10, 5), "xy1..");

    // Braces in an argument mark it up; an at sign in it is only text (a
    // path may hold one).
    dots(11, BOX);
    putxyvar("@:@!", 1, 11, {"{h}ot", "a@b"});
    EXPECT_EQ(text(1, 11, 9), "hot:a@b!.");
    EXPECT_EQ(mask(1, 11, 9, BOX, BOXHI), "H........");

    // Back-to-back marks, and a mark at the very end.
    dots(12, BOX);
    putxyvar("@@-@", 1, 12, {"1", "22", "333"});
    EXPECT_EQ(text(1, 12, 8), "122-333.");
}

TEST_F(Putxy, PutwindowWithoutAWindowDoesNothing) {
    ScreenCopy before;
    putwindow("{R}ead @", "x");
    EXPECT_EQ(before.first_difference(), "");
}

TEST_F(Putxy, PutwindowDrawsAMenuFromTheFirstInnerCell) {
    openwindow(30, 5, 70, 12, "", "");
    putwindow("{R}ead table\n{S}ave table\n{F}ilename (.TBL): @\nP{a}th:            @\n", "NONAME", "/home/u");
    EXPECT_EQ(text(31, 6, 11), "Read table ");
    EXPECT_EQ(text(31, 7, 10), "Save table");
    EXPECT_EQ(text(31, 8, 24), "Filename (.TBL): NONAME ");
    EXPECT_EQ(text(31, 9, 26), "Path:            /home/u  ");
    EXPECT_EQ(mask(31, 6, 11, BOX, BOXHI), "H..........");
    EXPECT_EQ(mask(31, 9, 5, BOX, BOXHI), ".H...");
    EXPECT_EQ(mask(48, 8, 6, BOX, BOXHI), "......");
    // Ends with a line feed: the cursor is one cell in from the frame, next row.
    EXPECT_EQ(conio::wherex(), 31);
    EXPECT_EQ(conio::wherey(), 10);
}

TEST_F(Putxy, PutwindowRangeExample) {
    openwindow(20, 10, 60, 14, "", "");
    putwindow("From (min. @):           °@\nTo   (max. @):           °@\n"_cp, "-328", "F", "1562", "F");
    EXPECT_EQ(text(21, 11, 31), std::string("From (min. -328):           °F "_cp));
    EXPECT_EQ(text(21, 12, 31), std::string("To   (max. 1562):           °F "_cp));
}

TEST_F(Putxy, PutwindowMarksAndCursor) {
    openwindow(10, 3, 40, 8, "", "");
    openwindow(5, 15, 50, 20, "", "");  // the top window takes the text
    // "@@" is one at sign and takes no argument; an empty argument adds
    // nothing; braces in an argument, and each brace alone, switch colours.
    putwindow("a@@b@|@|@ {{x}}y", "X", "", "{hot}");
    EXPECT_EQ(text(6, 16, 14), "a@bX||hot xy  ");
    EXPECT_EQ(mask(6, 16, 14, BOX, BOXHI), "......HHH.H...");
    EXPECT_EQ(text(11, 4, 5), "     ");
    // The cursor is on the cell after the last character written.
    EXPECT_EQ(conio::wherex(), 18);
    EXPECT_EQ(conio::wherey(), 16);
}

TEST_F(Putxy, PutwindowSetsAttributesItself) {
    openwindow(10, 3, 40, 8, "", "");
    putattr(BOXREV, 10, 3, 30, 3);  // a bar on the first inner row
    video[3][12].attr = static_cast<uint8_t>(BOXREVHI);
    putwindow("{O}pen\nnext");
    EXPECT_EQ(mask(11, 4, 4, BOX, BOXHI), "H...");
    EXPECT_EQ(text(11, 5, 4), "next");
    EXPECT_EQ(attr(15, 4), BOXREV);  // cells not written keep theirs
}

TEST_F(Putxy, PutwindowRunsOnPastTheRightEdgeWithoutClipping) {
    openwindow(60, 3, 80, 6, "", "");
    putwindow("12345678901234567890ABC");
    EXPECT_EQ(text(61, 4, 20), "12345678901234567890");
    EXPECT_EQ(text(1, 5, 4), "ABC ");
    EXPECT_EQ(attr(1, 5), BOX);
    EXPECT_EQ(attr(4, 5), 0x07);
}
