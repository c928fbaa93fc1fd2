// The instruction browsers of both programs: turning every page, moving the
// bar, leaving with the screen as it was, and the page kept for next time.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/video.h"
#include "rtd/router.h"
#include "rtd/rthelp.h"
#include "rtd/screen.h"
#include "rtd_fixture.h"
#include "tool/box.h"
#include "tool/color.h"
#include "watt/help.h"
#include "watt_fixture.h"

using namespace tool;

namespace {

// The page area as shown: 20 lines of 63 characters.
std::string page_area() {
    std::string s;
    for (int row = 3; row <= 22; ++row) s += platform::Headless::text(17, row, 63) + "\n";
    return s;
}

std::vector<int> with(std::vector<int> keys, int key, int times) {
    keys.insert(keys.end(), static_cast<size_t>(times), key);
    return keys;
}

bool same_screen(const platform::Screen& a) { return std::memcmp(a, platform::video, sizeof a) == 0; }

// What both browsers show around the page, whatever the page.
void expect_frames(const char* page_title, int message_row) {
    const std::string top = platform::Headless::row_text(2);
    EXPECT_NE(top.find(" Topic "), std::string::npos);
    EXPECT_NE(top.find(page_title), std::string::npos);
    EXPECT_NE(platform::Headless::row_text(23).find(" Kavex "), std::string::npos);  // the contact line
    EXPECT_EQ(platform::Headless::text(1, message_row, 43), "Choose topic at left or use PageUp/PageDown");
    EXPECT_EQ(nwind, 2);
}

struct WattHelp : WattScreen {
    // The topic under the bar: the list line painted BOXREV.
    static int bar_line() {
        for (int row = 3; row <= 20; ++row)
            if (attr(2, row) == BOXREV) return row;
        return 0;
    }
};

TEST_F(WattHelp, PageDownTurnsEveryPageInOrder) {
    std::string last;
    for (int i = 0; i < watt::HELP_TOPICS; ++i) {
        SCOPED_TRACE(i);
        watt::reset_program();
        EXPECT_EQ(loop(with({KEY_F2}, KEY_PGDN, i)), -1);
        expect_frames(" Instructions ", 24);
        EXPECT_EQ(watt::pick, i);
        const std::string page = page_area();
        EXPECT_NE(page, last);
        last = page;
        // The bar stays with the page, and the list scrolls to show it.
        const int row = bar_line();
        ASSERT_NE(row, 0);
        EXPECT_EQ(text(2, row, 13), watt::help_labels[i]);
    }
    // Past the last page nothing changes.
    watt::reset_program();
    EXPECT_EQ(loop(with({KEY_F2}, KEY_PGDN, watt::HELP_TOPICS + 2)), -1);
    EXPECT_EQ(watt::pick, watt::HELP_TOPICS - 1);
    EXPECT_EQ(page_area(), last);
}

TEST_F(WattHelp, PageUpOnTheFirstPageStays) {
    EXPECT_EQ(loop({KEY_F2, KEY_PGUP}), -1);
    EXPECT_EQ(watt::pick, 0);
    const std::string first = page_area();
    watt::reset_program();
    EXPECT_EQ(loop({KEY_F2, KEY_PGDN, KEY_PGDN, KEY_PGUP}), -1);
    EXPECT_EQ(watt::pick, 1);
    EXPECT_NE(page_area(), first);
}

TEST_F(WattHelp, ArrowsMoveTheBarAndEnterTurnsThePage) {
    EXPECT_EQ(loop({KEY_F2, KEY_DOWN, KEY_DOWN, KEY_DOWN}), -1);
    const std::string first = page_area();
    EXPECT_EQ(watt::pick, 0);
    EXPECT_EQ(bar_line(), 6);
    watt::reset_program();
    EXPECT_EQ(loop({KEY_F2, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}), -1);
    EXPECT_EQ(watt::pick, 3);
    EXPECT_NE(page_area(), first);
    // End scrolls the list to the last topic; Enter shows it.
    watt::reset_program();
    EXPECT_EQ(loop({KEY_F2, KEY_END, KEY_ENTER}), -1);
    EXPECT_EQ(watt::pick, watt::HELP_TOPICS - 1);
    EXPECT_EQ(text(2, 20, 13), watt::help_labels[watt::HELP_TOPICS - 1]);
}

TEST_F(WattHelp, OtherKeysDoNothing) {
    EXPECT_EQ(loop({KEY_F2, KEY_PGDN}), -1);
    const std::string page = page_area();
    watt::reset_program();
    EXPECT_EQ(loop({KEY_F2, KEY_PGDN, 'q', 'x', KEY_F10, KEY_F1, KEY_LEFT, KEY_RIGHT, ' ', '1', 0x1000}), -1);
    EXPECT_EQ(watt::pick, 1);
    EXPECT_EQ(page_area(), page);
    EXPECT_EQ(nwind, 2);
}

TEST_F(WattHelp, EscRestoresTheScreenAndTheNextOpeningShowsTheSamePage) {
    EXPECT_EQ(loop({}), -1);
    platform::Screen before;
    std::memcpy(before, platform::video, sizeof before);
    EXPECT_EQ(loop({KEY_F2, KEY_END, KEY_UP, KEY_ENTER, KEY_ESC}), -1);
    EXPECT_EQ(nwind, 0);
    EXPECT_TRUE(same_screen(before));
    EXPECT_EQ(watt::pick, watt::HELP_TOPICS - 2);

    // Opened again, the page and the bar are where they were left.
    EXPECT_EQ(loop({KEY_F2}), -1);
    EXPECT_EQ(watt::pick, watt::HELP_TOPICS - 2);
    const int row = bar_line();
    ASSERT_NE(row, 0);
    EXPECT_EQ(text(2, row, 13), watt::help_labels[watt::HELP_TOPICS - 2]);
}

TEST_F(WattHelp, EscOnAShadedRowLeavesTheScreenAsItWas) {
    const std::vector<int> to_shaded = {KEY_RIGHT, KEY_DOWN, KEY_DOWN};  // convection's initial temperature
    EXPECT_EQ(loop(to_shaded), -1);
    platform::Screen before;
    std::memcpy(before, platform::video, sizeof before);
    EXPECT_EQ(text(1, 24, 19), "Skip this variable.");
    EXPECT_EQ(loop(with(with(to_shaded, KEY_F2, 1), KEY_ESC, 1)), -1);
    EXPECT_EQ(nwind, 0);
    EXPECT_TRUE(same_screen(before)) << platform::Headless::row_text(24);
}

struct RtdHelp : RtdScreen {
    void SetUp() override {
        RtdScreen::SetUp();
        fresh();
    }
    static void fresh() {
        rtd::reset_program();
        load_shipped();
        choose("P1");
    }
    static int bar_line() {
        for (int row = 3; row < 3 + rtd::HELP_TOPICS; ++row)
            if (attr(2, row) == BOXREV) return row;
        return 0;
    }
};

TEST_F(RtdHelp, PageDownTurnsEveryPageInOrder) {
    std::string last;
    for (int i = 0; i < rtd::HELP_TOPICS; ++i) {
        SCOPED_TRACE(i);
        fresh();
        EXPECT_EQ(run(with({'h'}, KEY_PGDN, i), rtd::router), -1);
        expect_frames(" Help ", 25);
        EXPECT_EQ(rtd::pick, i);
        const std::string page = page_area();
        EXPECT_NE(page, last);
        last = page;
        EXPECT_EQ(bar_line(), 3 + i);
    }
    // All the labels are in the list at once, and the frame under them.
    for (int row = 3; row < 3 + rtd::HELP_TOPICS; ++row) EXPECT_NE(trimmed(2, row, 13), "") << row;
    EXPECT_EQ(text(1, 3 + rtd::HELP_TOPICS, 1), "└"_cp);
    fresh();
    EXPECT_EQ(run(with({KEY_ALT_H}, KEY_PGDN, rtd::HELP_TOPICS + 1), rtd::router), -1);
    EXPECT_EQ(rtd::pick, rtd::HELP_TOPICS - 1);
    EXPECT_EQ(page_area(), last);
}

TEST_F(RtdHelp, ArrowsMoveTheBarEnterTurnsThePageEscRestoresTheScreen) {
    EXPECT_EQ(run({}, rtd::router), -1);
    platform::Screen before;
    std::memcpy(before, platform::video, sizeof before);

    EXPECT_EQ(run({'h', KEY_DOWN, KEY_DOWN}, rtd::router), -1);
    EXPECT_EQ(rtd::pick, 0);
    EXPECT_EQ(bar_line(), 5);
    close_all_windows();
    EXPECT_EQ(run({'h', KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_PGUP, KEY_PGUP, KEY_PGUP}, rtd::router), -1);
    EXPECT_EQ(rtd::pick, 0);
    close_all_windows();
    EXPECT_EQ(run({'h', KEY_DOWN, KEY_ENTER, 'x', 's', KEY_F1, KEY_ESC}, rtd::router), -1);
    EXPECT_EQ(rtd::pick, 1);
    EXPECT_EQ(nwind, 0);
    EXPECT_TRUE(same_screen(before));
}

}  // namespace
