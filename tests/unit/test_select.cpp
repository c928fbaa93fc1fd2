#include <set>
#include <string>
#include <vector>

#include "tool/putxy.h"
#include "tool/select.h"
#include "toolkit_fixture.h"

using namespace tool;

namespace {

// A long list: "Item NN" per line, some items headings that cannot carry the bar.
std::set<int> headings;
std::vector<int> shown;  // items drawn, in order
int show_item(int item) {
    shown.push_back(item);
    conio::cprintf("Item %02d", item);
    return headings.count(item) ? 1 : 0;
}

// The print menu: eight lines drawn by the caller, line 3 a separator.
int show_print(int item) { return item == 3 ? 1 : 0; }
const int print_keys[] = {'s', 'p', 'd', 1, 'u', 'i', 'r', 't', KEY_ESC, 0};

std::vector<int> extra_calls;
std::vector<int> extra_keys;  // handed back one per call, then 0
int extra(int item) {
    extra_calls.push_back(item);
    if (extra_keys.empty()) return 0;
    int k = extra_keys.front();
    extra_keys.erase(extra_keys.begin());
    return k;
}

}  // namespace

class Select : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        headings.clear();
        shown.clear();
        extra_calls.clear();
        extra_keys.clear();
        select_extra_style = ExtraStyle::key_source;
    }
    void TearDown() override {
        select_extra_style = ExtraStyle::key_source;
        Toolkit::TearDown();
    }

    // The print menu in a window, text on rows 6..13 from column 31.
    int print_menu(int start, const std::vector<int>& keys) {
        openwindow(30, 5, 55, 14, "Print", "");
        putwindow("{S}tart printing\n{P}rinter port\n{D}isk file\n\n{U}nits\n{I}ncrement\n{R}ange\n{T}ype\n");
        int result = -2;
        EXPECT_EQ(run(keys, [&] { result = select(31, 6, start, 8, 8, 24, show_print, print_keys, nullptr); }), 0);
        return result;
    }

    // 24 items in 18 lines at (21, 3), bar 19 wide. Returns select's result,
    // or -1 when the keys ran out with select still waiting.
    int long_list(int start, const std::vector<int>& keys, int top = 24, int nlines = 18) {
        openwindow(20, 2, 40, 3 + nlines, "", "");
        int result = -1;
        run(keys, [&] { result = select(21, 3, start, top, nlines, 19, show_item, nullptr, extra_ptr); });
        return result;
    }
    extra_fn extra_ptr = nullptr;

    // The item under the bar while select waits, or -1 when no line has it.
    static int bar_item(int nlines = 18) {
        int found = -1;
        for (int row = 3; row < 3 + nlines; ++row)
            if (attr(21, row) == BOXREV) {
                EXPECT_EQ(found, -1) << "two bars";
                found = std::stoi(text(26, row, 2));
            }
        return found;
    }
    static int item_on(int line) { return std::stoi(text(26, 3 + line, 2)); }
};

TEST_F(Select, PrintMenuSkipsTheSeparatorAndTakesHotKeys) {
    struct {
        int start;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {2, {KEY_DOWN, KEY_ENTER}, 4},
        {4, {KEY_UP, KEY_ENTER}, 2},
        {0, {'U'}, 4},
        {0, {'u'}, 4},
        {5, {KEY_ESC}, 8},
        {0, {KEY_ENTER}, 0},
        {7, {KEY_DOWN, KEY_ENTER}, 7},   // already at the bottom
        {0, {KEY_UP, KEY_ENTER}, 0},     // already at the top
        {0, {KEY_PGDN, KEY_ENTER}, 7},
        {6, {KEY_HOME, KEY_ENTER}, 0},
        {1, {KEY_END, KEY_UP, KEY_ENTER}, 6},
        {1, {'x', KEY_F1, KEY_ENTER}, 1},  // other keys are ignored
    };
    for (auto& c : cases) {
        reset();
        EXPECT_EQ(print_menu(c.start, c.keys), c.result) << "start " << c.start << ", first key " << c.keys[0];
    }
}

TEST_F(Select, BarKeepsHotLettersAndIsRemovedOnReturn) {
    openwindow(30, 5, 55, 14, "Print", "");
    putwindow("{S}tart printing\n{P}rinter port\n");
    ScreenCopy before;
    run({KEY_DOWN, KEY_ENTER}, [&] { select(31, 6, 0, 8, 8, 24, show_print, print_keys, nullptr); });
    EXPECT_EQ(before.first_difference(), "");

    run({KEY_DOWN}, [&] { select(31, 6, 0, 8, 8, 24, show_print, print_keys, nullptr); });
    // Waiting: the bar covers columns 31..54 of the second line.
    EXPECT_EQ(attr(31, 7), BOXREVHI);
    for (int x = 32; x <= 54; ++x) ASSERT_EQ(attr(x, 7), BOXREV) << x;
    EXPECT_EQ(attr(30, 7), BOX);
    EXPECT_EQ(attr(55, 7), BOX);
    EXPECT_EQ(attr(32, 6), BOX);
    EXPECT_EQ(conio::wherex(), 1);
    EXPECT_EQ(conio::wherey(), 1);
}

TEST_F(Select, EscReturnsStartUnlessItIsAHotKey) {
    const int yes_no[] = {'y', 'n', 0};
    openwindow(30, 5, 40, 8, "", "");
    int r = -2;
    run({KEY_ESC}, [&] { r = select(31, 6, 1, 2, 2, 9, ret0, yes_no, nullptr); });
    EXPECT_EQ(r, 1);
    run({'N'}, [&] { r = select(31, 6, 0, 2, 2, 9, ret0, yes_no, nullptr); });
    EXPECT_EQ(r, 1);
    // No hot keys at all.
    run({KEY_ESC}, [&] { r = select(31, 6, 0, 2, 2, 9, ret0, nullptr, nullptr); });
    EXPECT_EQ(r, 0);
    // Extended keys can be hot keys; the first match wins.
    const int fkeys[] = {KEY_F2, KEY_F1, KEY_F1, 0};
    run({KEY_F1}, [&] { r = select(31, 6, 0, 2, 2, 9, ret0, fkeys, nullptr); });
    EXPECT_EQ(r, 1);
}

TEST_F(Select, PagingALongList) {
    struct {
        std::vector<int> keys;
        int first_shown, bar;
    } steps[] = {
        {{KEY_PGDN}, 6, 6},                                  // bar stays on its line
        {{KEY_PGDN, KEY_PGDN}, 6, 23},                       // then to the last line
        {{KEY_PGDN, KEY_PGDN, KEY_PGUP}, 0, 0},
        {{KEY_END}, 6, 23},
        {{KEY_END, KEY_HOME}, 0, 0},
        {{KEY_PGUP}, 0, 0},
    };
    for (auto& s : steps) {
        reset();
        EXPECT_EQ(long_list(0, s.keys), -1);
        EXPECT_EQ(item_on(0), s.first_shown) << s.keys.size() << " keys, last " << s.keys.back();
        EXPECT_EQ(item_on(17), s.first_shown + 17);
        EXPECT_EQ(bar_item(), s.bar) << s.keys.size() << " keys, last " << s.keys.back();
    }
    reset();
    EXPECT_EQ(long_list(0, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_PGDN, KEY_ENTER}), 9);
}

TEST_F(Select, PagingMovesByOneLessThanAWindow) {
    // 40 items in 10 lines.
    auto at = [&](const std::vector<int>& keys) {
        reset();
        EXPECT_EQ(long_list(0, keys, 40, 10), -1);
        return std::make_pair(item_on(0), bar_item(10));
    };
    EXPECT_EQ(at({KEY_DOWN, KEY_DOWN, KEY_PGDN}), std::make_pair(9, 11));
    EXPECT_EQ(at({KEY_PGDN, KEY_PGDN, KEY_PGDN}), std::make_pair(27, 27));
    // The last line is taken only once the view was already near the end.
    EXPECT_EQ(at({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN}), std::make_pair(30, 30));
    EXPECT_EQ(at({KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN}), std::make_pair(30, 39));
    // From the bottom, PgUp keeps the bar's line until the top is reached.
    EXPECT_EQ(at({KEY_END, KEY_PGUP}), std::make_pair(21, 30));
    EXPECT_EQ(at({KEY_END, KEY_PGUP, KEY_PGUP, KEY_PGUP}), std::make_pair(3, 12));
    EXPECT_EQ(at({KEY_END, KEY_PGUP, KEY_PGUP, KEY_PGUP, KEY_PGUP}), std::make_pair(0, 0));
}

TEST_F(Select, ArrowsScrollOneItemAtTheEdges) {
    EXPECT_EQ(long_list(0, std::vector<int>(18, KEY_DOWN)), -1);
    EXPECT_EQ(bar_item(), 18);
    for (int line = 0; line < 18; ++line) ASSERT_EQ(item_on(line), line + 1) << line;
    // Only the new item is drawn by the scroll; the rest are moved.
    EXPECT_EQ(shown.back(), 18);
    EXPECT_EQ(shown.size(), 19u);

    reset();
    EXPECT_EQ(long_list(23, {KEY_DOWN, KEY_DOWN}), -1);
    EXPECT_EQ(bar_item(), 23);
    EXPECT_EQ(item_on(0), 6);

    reset();
    EXPECT_EQ(long_list(6, {KEY_UP}), -1);  // item 6 opens the view on line 0
    EXPECT_EQ(item_on(0), 5);
    EXPECT_EQ(item_on(17), 22);
    EXPECT_EQ(bar_item(), 5);
    EXPECT_EQ(shown.back(), 5);

    reset();
    EXPECT_EQ(long_list(0, {KEY_UP, KEY_ENTER}), 0);
}

TEST_F(Select, HeadingsNeverCarryTheBar) {
    // Home and a start on a heading move the bar down past it.
    headings = {0};
    EXPECT_EQ(long_list(5, {KEY_HOME, KEY_ENTER}), 1);
    reset();
    EXPECT_EQ(long_list(0, {KEY_ENTER}), 1);
    // A heading on the last line pushes the bar up.
    reset();
    headings = {23};
    EXPECT_EQ(long_list(0, {KEY_END, KEY_ENTER}), 22);
}

TEST_F(Select, ScrollingCarriesTheHeadingFlagsWithTheLines) {
    // 8 lines; headings at 10 and 12. Walk down across them by scrolling and
    // back up; the bar must never stop on either.
    headings = {10, 12};
    std::vector<int> down(7, KEY_DOWN);  // from item 2 to item 9, on the last line
    EXPECT_EQ(long_list(2, down, 24, 8), -1);
    EXPECT_EQ(bar_item(8), 9);
    EXPECT_EQ(item_on(0), 2);

    reset();
    down.push_back(KEY_DOWN);  // 10 is a heading: on to 11
    EXPECT_EQ(long_list(2, down, 24, 8), -1);
    EXPECT_EQ(bar_item(8), 11);
    EXPECT_EQ(item_on(7), 11);

    reset();
    down.push_back(KEY_DOWN);  // 12 too: on to 13
    EXPECT_EQ(long_list(2, down, 24, 8), -1);
    EXPECT_EQ(bar_item(8), 13);

    reset();
    std::vector<int> back = down;
    back.insert(back.end(), {KEY_UP, KEY_UP, KEY_UP});  // 13 -> 11 -> 9 -> 8
    EXPECT_EQ(long_list(2, back, 24, 8), -1);
    EXPECT_EQ(bar_item(8), 8);

    // Scrolling up onto a heading at the top of the view also passes it.
    reset();
    headings = {4};
    EXPECT_EQ(long_list(5, {KEY_UP}, 24, 8), -1);
    EXPECT_EQ(bar_item(8), 3);
    EXPECT_EQ(item_on(0), 3);

    // And a heading scrolled down off the top line is still passed over.
    reset();
    headings = {6};
    EXPECT_EQ(long_list(7, {KEY_UP, KEY_DOWN}, 24, 8), -1);
    EXPECT_EQ(item_on(0), 5);
    EXPECT_EQ(bar_item(8), 7);
}

TEST_F(Select, RefusedGeometryReadsNoKey) {
    struct {
        int x1, y1, top, nlines, len;
    } bad[] = {
        {10, 5, 5, 1, 10},   // one line
        {70, 5, 5, 3, 12},   // bar past column 80
        {10, 24, 5, 3, 10},  // lines past row 25
        {10, 5, 2, 3, 10},   // fewer items than lines
    };
    fill_pattern();
    ScreenCopy before;
    for (auto b : bad) {
        platform::Headless hl({KEY_ENTER});
        int r = 0;
        hl.run([&] { r = select(b.x1, b.y1, 0, b.top, b.nlines, b.len, show_item, nullptr, nullptr); });
        EXPECT_EQ(r, -1) << b.x1 << "," << b.y1 << " " << b.top << "/" << b.nlines << " len " << b.len;
        EXPECT_EQ(hl.keys_left(), 1u);
    }
    EXPECT_EQ(before.first_difference(), "");

    // The widest and lowest bars that fit are taken.
    int r = -2;
    run({KEY_ENTER}, [&] { r = select(69, 23, 1, 3, 3, 12, show_item, nullptr, nullptr); });
    EXPECT_EQ(r, 1);
}

TEST_F(Select, ExtraCanSupplyKeys) {
    // The heater program's way: extra's key is used as if typed.
    const int keys[] = {'a', 'b', 'c', 0};
    openwindow(30, 5, 40, 9, "", "");
    extra_keys = {KEY_DOWN, 'C'};
    int r = -2;
    run({}, [&] { r = select(31, 6, 0, 3, 3, 9, ret0, keys, extra); });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(extra_calls, (std::vector<int>{0, 1}));

    // 0 means read the keyboard.
    extra_calls.clear();
    extra_keys = {0, 0};
    run({KEY_DOWN, KEY_ENTER}, [&] { r = select(31, 6, 0, 3, 3, 9, ret0, keys, extra); });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(extra_calls, (std::vector<int>{0, 1}));
}

TEST_F(Select, ExtraAsNotifierSeesEachSettledItemAndSuppliesNoKeys) {
    select_extra_style = ExtraStyle::notify;
    // Its result is not a key: the keyboard is always read.
    extra_keys = {KEY_ESC, KEY_ESC, KEY_ESC, KEY_ESC};
    openwindow(30, 5, 55, 14, "", "");
    int r = -2;
    run({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER},
        [&] { r = select(31, 6, 0, 8, 8, 24, show_print, print_keys, extra); });
    EXPECT_EQ(r, 4);
    EXPECT_EQ(extra_calls, (std::vector<int>{0, 1, 2, 4}));
}
