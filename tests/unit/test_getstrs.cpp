#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tool/getstrs.h"
#include "toolkit_fixture.h"

using namespace tool;

namespace {

// A caller's field buffer of exactly maxlen + 2 bytes, on the heap so that a
// write past it shows under the address sanitizer.
struct Field {
    int maxlen;
    std::unique_ptr<char[]> buf;
    Field(const char* value, int max) : maxlen(max), buf(std::make_unique<char[]>(static_cast<size_t>(max) + 2)) {
        std::memset(buf.get(), 0x55, static_cast<size_t>(max) + 2);
        size_t n = std::min(std::strlen(value), static_cast<size_t>(max));
        std::memcpy(buf.get(), value, n);
        buf[n] = '\0';
    }
    std::string str() const { return buf.get(); }
    int flag() const { return buf[static_cast<size_t>(maxlen) + 1]; }
};

}  // namespace

class Getstring : public Toolkit {
protected:
    // Edits f at (20, 10); the key that ended it, or -1 when the keys ran out.
    static int edit(Field& f, const std::vector<int>& keys) {
        int key = -1;
        run(keys, [&] { key = getstring(20, 10, f.maxlen, f.buf.get()); });
        return key;
    }
};

TEST_F(Getstring, FirstKeyReplacesLaterKeysAppend) {
    struct {
        std::vector<int> keys;
        int key;
        const char* value;
        int flag;
    } cases[] = {
        {{'7', KEY_ENTER}, 13, "7", 0},
        {{KEY_BACKSPACE, '3', KEY_ENTER}, 13, "12.3", 0},
        {{KEY_ENTER}, 13, "12.5", 1},
        {{'9', KEY_ESC}, 27, "12.5", 1},
        {{KEY_BACKSPACE, KEY_ESC}, 27, "12.5", 1},
        {{'4', '2', KEY_F1}, KEY_F1, "42", 0},
        {{KEY_F1}, KEY_F1, "12.5", 1},
        {{'1', KEY_UP}, KEY_UP, "1", 0},
        {{'A', 'b', KEY_TAB}, KEY_TAB, "Ab", 0},  // no case lowering
        {{KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, '5', KEY_ENTER}, 13, "5", 0},
        {{KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER}, 13, "", 0},
        // DEL and extended keys end the edit like Enter.
        {{'5', 127}, 127, "5", 0},
        // The letters of code page 437 beyond ASCII are typed as its bytes.
        {{'K', 0x81, 'h', 'l', 'e', 'r', KEY_ENTER}, 13, "K\x81hler", 0},
        {{0x8E, 0xE1, 0xF8, 0xFF, KEY_ENTER}, 13, "\x8E\xE1\xF8\xFF", 0},
        {{'5', KEY_PGDN}, KEY_PGDN, "5", 0},
        {{'5', KEY_DEL}, KEY_DEL, "5", 0},
    };
    for (auto& c : cases) {
        reset();
        Field f("12.5", 10);
        EXPECT_EQ(edit(f, c.keys), c.key) << "first key " << c.keys[0] << ", " << c.keys.size() << " keys";
        EXPECT_EQ(f.str(), c.value) << "first key " << c.keys[0] << ", " << c.keys.size() << " keys";
        EXPECT_EQ(f.flag(), c.flag) << "first key " << c.keys[0] << ", " << c.keys.size() << " keys";
    }
}

TEST_F(Getstring, FullFieldIgnoresKeysUntilBackspace) {
    Field f("", 4);
    EXPECT_EQ(edit(f, {'a', 'b', 'c', 'd', 'e', 'f', KEY_BACKSPACE, 'x', 'y', KEY_ENTER}), 13);
    EXPECT_EQ(f.str(), "abcx");
    EXPECT_EQ(text(20, 10, 5), "abcx ");
}

TEST_F(Getstring, LongValueIsCutToTheField) {
    std::unique_ptr<char[]> s = std::make_unique<char[]>(16);
    std::strcpy(s.get(), "123456789012");
    int key = -1;
    run({KEY_ENTER}, [&] { key = getstring(20, 10, 5, s.get()); });
    EXPECT_EQ(key, 13);
    EXPECT_STREQ(s.get(), "12345");
    EXPECT_EQ(s[6], 1);
    EXPECT_EQ(text(20, 10, 7), "12345  ");
}

TEST_F(Getstring, ScreenShowsTheFieldWhileEditing) {
    platform::video_clear(0x1E);
    Field f("12.5", 10);
    EXPECT_EQ(edit(f, {}), -1);
    // Value padded to the width, then one more cell, all in BOXREV.
    EXPECT_EQ(text(20, 10, 12), "12.5        ");
    for (int x = 20; x <= 30; ++x) ASSERT_EQ(attr(x, 10), BOXREV) << x;
    EXPECT_EQ(attr(31, 10), 0x1E);
    EXPECT_EQ(conio::wherex(), 24);  // after the value

    EXPECT_EQ(edit(f, {KEY_BACKSPACE}), -1);
    EXPECT_EQ(text(20, 10, 5), "12.  ");
    EXPECT_EQ(conio::wherex(), 23);

    reset();
    platform::video_clear(0x1E);
    platform::video[9][25].ch = '#';
    EXPECT_EQ(edit(f, {'8'}), -1);
    EXPECT_EQ(text(20, 10, 11), "8          ");
    EXPECT_EQ(conio::wherex(), 21);

    // An empty value writes nothing until a key is typed.
    reset();
    platform::video_clear(0x1E);
    Field empty("", 10);
    EXPECT_EQ(edit(empty, {}), -1);
    EXPECT_EQ(attr(20, 10), 0x1E);
    EXPECT_EQ(conio::wherex(), 20);
}

class Getlongstring : public Toolkit {
protected:
    static constexpr const char* PATH30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    // Edits f at (10, 5), 18 cells wide, over BOXREV laid by the caller.
    static int edit(Field& f, const std::vector<int>& keys, int showlen = 18) {
        putattr(BOXREV, 9, 4, 9 + showlen - 1, 4);
        int key = -1;
        run(keys, [&] { key = getlongstring(10, 5, showlen, f.maxlen, f.buf.get()); });
        return key;
    }
};

TEST_F(Getlongstring, LongTextShowsItsEndBehindAMarker) {
    Field f(PATH30, 40);
    EXPECT_EQ(edit(f, {}), -1);
    EXPECT_EQ(text(10, 5, 18), "\x11" "OPQRSTUVWXYZ0123 ");
    EXPECT_EQ(conio::wherex(), 27);

    EXPECT_EQ(edit(f, {KEY_BACKSPACE}), -1);
    EXPECT_EQ(text(10, 5, 18), "\x11" "NOPQRSTUVWXYZ012 ");

    // Short enough: no marker, and a Backspace clears the freed cell.
    reset();
    Field g("ABCDEFGHIJKLMNOP", 40);  // showlen - 2 characters
    EXPECT_EQ(edit(g, {}), -1);
    EXPECT_EQ(text(10, 5, 18), " ABCDEFGHIJKLMNOP ");
    EXPECT_EQ(edit(g, {KEY_BACKSPACE, KEY_BACKSPACE}), -1);
    EXPECT_EQ(text(10, 5, 18), " ABCDEFGHIJKLMN   ");
    EXPECT_EQ(conio::wherex(), 25);
    for (int x = 10; x < 28; ++x) ASSERT_EQ(attr(x, 5), BOXREV) << x;
}

TEST_F(Getlongstring, KeysAndTheEditFlag) {
    struct {
        std::vector<int> keys;
        int key;
        const char* value;
        int flag;
    } cases[] = {
        {{KEY_ENTER}, 13, "/data/old", 1},
        {{'/', 't', KEY_ENTER}, 13, "/t", 0},
        {{KEY_BACKSPACE, 'x', KEY_DOWN}, KEY_DOWN, "/data/olx", 0},
        {{'/', 't', KEY_UP}, KEY_UP, "/t", 0},
        {{'/', 't', KEY_ESC}, 27, "/data/old", 1},
        // Only Enter, Up, Down and Esc end it; other keys are ignored.
        {{KEY_F1, KEY_TAB, KEY_LEFT, KEY_PGDN, 127, 'q', KEY_ENTER}, 13, "q", 0},
        // Braces stay in the text.
        {{'a', '{', 'b', KEY_ENTER}, 13, "a{b", 0},
    };
    for (auto& c : cases) {
        reset();
        Field f("/data/old", 40);
        EXPECT_EQ(edit(f, c.keys), c.key) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(f.str(), c.value) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(f.flag(), c.flag) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

TEST_F(Getlongstring, FirstKeyBlanksTheFieldAndMaxlenLimits) {
    Field g(PATH30, 6);
    EXPECT_EQ(edit(g, {'1', '2', '3', '4', '5', '6', '7', '8', KEY_ENTER}), 13);
    EXPECT_EQ(g.str(), "123456");
    EXPECT_EQ(text(10, 5, 18), " 123456" + std::string(11, ' '));
}

TEST_F(Getlongstring, BraceSwitchesHighlightOnScreenOnly) {
    Field f("", 40);
    EXPECT_EQ(edit(f, {'a', '{', 'b'}), -1);
    EXPECT_EQ(text(10, 5, 4), " ab ");
    EXPECT_EQ(attr(11, 5), BOXREV);
    EXPECT_EQ(attr(12, 5), BOXREVHI);
}

class Getstrs : public Toolkit {
protected:
    Field one{"one", 10}, two{"two", 10};
    char* a[2] = {one.buf.get(), two.buf.get()};
    int maxlen[2] = {10, 10};
    int form(const std::vector<int>& keys, int x1 = 30, int y1 = 8) {
        int key = -1;
        run(keys, [&] { key = getstrs(x1, y1, 2, a, maxlen); });
        return key;
    }
};

TEST_F(Getstrs, MovesBetweenFieldsAndReturnsAtTheEdges) {
    struct {
        std::vector<int> keys;
        int key;
        const char *first, *second;
    } cases[] = {
        {{KEY_ENTER, KEY_ENTER}, 13, "one", "two"},
        {{KEY_ENTER, 'x', KEY_ENTER}, 13, "one", "x"},
        {{'k', KEY_DOWN, 'm', KEY_UP, KEY_UP}, KEY_UP, "k", "m"},
        {{KEY_UP}, KEY_UP, "one", "two"},
        {{KEY_DOWN, KEY_DOWN}, KEY_DOWN, "one", "two"},
        {{KEY_DOWN, KEY_UP, 'k', KEY_ENTER, KEY_ENTER}, 13, "k", "two"},
        // Tab and other keys edit the same field again.
        {{KEY_TAB, 'z', KEY_ENTER, KEY_F1, KEY_PGUP, KEY_HOME, 'w', KEY_ENTER}, 13, "z", "w"},
        // These leave the whole form from either field.
        {{'q', KEY_ESC}, 27, "one", "two"},
        {{KEY_ENTER, 'q', KEY_F10}, KEY_F10, "one", "q"},
        {{KEY_LEFT}, KEY_LEFT, "one", "two"},
        {{KEY_DOWN, KEY_RIGHT}, KEY_RIGHT, "one", "two"},
    };
    for (auto& c : cases) {
        reset();
        std::strcpy(a[0], "one");
        std::strcpy(a[1], "two");
        EXPECT_EQ(form(c.keys), c.key) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(one.str(), c.first) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(two.str(), c.second) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

TEST_F(Getstrs, EachFieldKeepsItsOwnEditFlag) {
    EXPECT_EQ(form({'5', KEY_ENTER, KEY_ENTER}), 13);
    EXPECT_EQ(one.flag(), 0);
    EXPECT_EQ(two.flag(), 1);
}

TEST_F(Getstrs, ColoursTheFieldBeingEdited) {
    platform::video_clear(0x1E);
    EXPECT_EQ(form({KEY_DOWN}), -1);
    EXPECT_EQ(text(30, 8, 11), "one        ");
    EXPECT_EQ(text(30, 9, 11), "two        ");
    for (int x = 30; x <= 40; ++x) {
        ASSERT_EQ(attr(x, 8), BOX) << x;
        ASSERT_EQ(attr(x, 9), BOXREV) << x;
    }
    EXPECT_EQ(attr(41, 9), 0x1E);
    EXPECT_EQ(attr(29, 9), 0x1E);

    EXPECT_EQ(form({KEY_ESC}), 27);
    for (int x = 30; x <= 40; ++x) ASSERT_EQ(attr(x, 8), BOX) << x;
}

TEST_F(Getstrs, FieldsAreCutAtTheRightEdge) {
    maxlen[0] = 12;
    maxlen[1] = 3;
    std::unique_ptr<char[]> wide = std::make_unique<char[]>(14);
    std::strcpy(wide.get(), "");
    a[0] = wide.get();
    EXPECT_EQ(form({'a', 'b', 'c', 'd', 'e', 'f', 'g', KEY_ENTER, KEY_ENTER}, 75, 8), 13);
    EXPECT_EQ(maxlen[0], 5);
    EXPECT_EQ(maxlen[1], 3);
    EXPECT_STREQ(wide.get(), "abcde");
    EXPECT_EQ(text(75, 8, 6), "abcde ");
}

TEST_F(Getstrs, OutOfRangePositionEditsNothing) {
    ScreenCopy before;
    for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
        platform::Headless hl({'z', KEY_ENTER});
        int key = 0;
        const int col = x, row = y;  // a lambda may not capture a structured binding in C++20
        hl.run([&] { key = getstrs(col, row, 2, a, maxlen); });
        EXPECT_EQ(key, 13) << x << "," << y;
        EXPECT_EQ(hl.keys_left(), 2u);
    }
    EXPECT_EQ(before.first_difference(), "");
    EXPECT_EQ(one.str(), "one");
}
