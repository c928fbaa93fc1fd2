// The title page at start: shown, animated in the heater program, and gone
// at a key, which is read and discarded.
#include <gtest/gtest.h>

#include "../support/argv.h"
#include "platform/graphics.h"
#include "platform/graphics_terminal.h"
#include "platform/headless.h"
#include "../support/clocked_frontend.h"
#include "rtd_fixture.h"
#include "tool/keys.h"
#include "tool/title.h"
#include "watt_fixture.h"

using platform::Headless;
using platform::Rgb6;

namespace {

Argv args({"prog"});

}  // namespace

TEST_F(WattScreen, TitleAnimatesThenGivesWayToTheWorksheetAndItsKeyIsDiscarded) {
    // F10 would end the program at once if the title let it through.
    Headless hl({tool::KEY_F10}, platform::ColorMode::truecolor);
    hl.show_title();
    hl.hold_keys(300);  // the curve (98 ticks), the wait (50) and some pulsing
    EXPECT_EQ(hl.run([] { watt::watt_main(args.argc(), args.argv()); }), -1);
    EXPECT_EQ(hl.graphics(), nullptr);
    EXPECT_NE(Headless::row_text(25).find("Heater Sizer"), std::string::npos);  // the worksheet's notice

    const auto& frames = hl.graphics_frames();
    ASSERT_GT(frames.size(), 150u);
    EXPECT_EQ(frames.front().palette[4], (Rgb6{0, 0, 0}));  // the trace starts invisible
    bool glowed = false, dimmed = false;
    for (const auto& f : frames) {
        glowed |= f.palette[4] == Rgb6{60, 39, 0};
        dimmed |= f.palette[4] == Rgb6{38, 17, 0};  // the bottom of the pulse
    }
    EXPECT_TRUE(glowed);
    EXPECT_TRUE(dimmed);
}

TEST_F(WattScreen, AKeyDuringTheCurveStopsItAndSkipsThePulse) {
    Headless hl({'a'}, platform::ColorMode::truecolor);
    hl.show_title();
    hl.hold_keys(5);
    hl.run([] { watt::watt_main(args.argc(), args.argv()); });
    const auto& frames = hl.graphics_frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.size(), 10u);
    EXPECT_EQ(frames.back().palette[4].g, 0);  // stopped long before the curve turned orange
}

TEST_F(WattScreen, OffVgaThePaletteIsNeverChanged) {
    Headless hl({'a'}, platform::ColorMode::ansi16);
    hl.show_title();
    hl.hold_keys(200);
    hl.run([] { watt::watt_main(args.argc(), args.argv()); });
    ASSERT_FALSE(hl.graphics_frames().empty());
    for (const auto& f : hl.graphics_frames()) ASSERT_EQ(f.palette[4], (Rgb6{42, 0, 0}));
}

TEST_F(WattScreen, WithoutGraphicsTheTextTitleWaitsForAKey) {
    Headless hl({}, platform::ColorMode::truecolor);
    hl.show_title(false);
    EXPECT_EQ(hl.run([] { watt::watt_main(args.argc(), args.argv()); }), -1);  // still waiting
    EXPECT_EQ(text(4, 9, 1), "\xDA");
    EXPECT_EQ(text(37, 9, 7), " Kavex ");
    EXPECT_EQ(text(34, 16, 13), " Press a key ");
    EXPECT_NE(Headless::row_text(10).find("Heater Sizer"), std::string::npos);
    EXPECT_NE(Headless::row_text(12).find("KAVEX Products, Inc."), std::string::npos);
    EXPECT_EQ(tool::nwind, 1);
}

TEST_F(RtdScreen, TitleIsDrawnOnceWithoutAnimationThenTheMainScreen) {
    load_shipped();
    Headless hl({'x'}, platform::ColorMode::xterm256);  // x would be the exit command
    hl.show_title();
    hl.hold_keys(20);
    EXPECT_EQ(hl.run([] { rtd::rtd_main(args.argc(), args.argv()); }), -1);  // the chooser waits
    ASSERT_FALSE(hl.graphics_frames().empty());
    for (const auto& f : hl.graphics_frames()) ASSERT_EQ(f.pixels_hash, hl.graphics_frames().front().pixels_hash);
    EXPECT_EQ(hl.graphics(), nullptr);
    EXPECT_TRUE(shows(2, "Select Table"));
}

namespace {

const tool::title_page HEATER_PAGE = {tool::TitleArt::glowing_trace,
                                      "Heater Sizer",
                                      {"Kavex Products, Inc.", "", "", "", "", "Press a key . . ."},
                                      {},
                                      nullptr};

}  // namespace

TEST(TitleWaits, EveryWaitEndsWhenTheKeyArrives) {
    platform::register_fonts();
    // typed ahead, during the curve, in the wait after it, during the pulse
    for (uint64_t key_at : {0ull, 1ull, 777ull, 3001ull, 6100ull, 9999ull}) {
        model::ClockedFrontend fe(key_at, platform::ColorMode::truecolor);
        tool::title(HEATER_PAGE);
        tool::restorecrtmode();
        EXPECT_EQ(fe.now, key_at) << "the page stayed " << fe.now - key_at << " ms after the key";
    }
}

TEST(TitleWaits, OnePresentAStepAndNothingSentForThePulse) {
    platform::register_fonts();
    platform::HalfBlockEncoder encoder(platform::ColorMode::truecolor);
    int curve_presents = 0;  // while the curve is drawn, 98 steps of 54 ms
    size_t page_bytes = 0, pulse_bytes = 0;  // before 6 s, and after
    model::ClockedFrontend fe(15000, platform::ColorMode::truecolor, [&](const platform::Framebuffer& fb, uint64_t now) {
        if (now < 98 * 54) ++curve_presents;
        (now < 6000 ? page_bytes : pulse_bytes) += encoder.update(fb, now).size();
    });
    tool::title(HEATER_PAGE);
    tool::restorecrtmode();
    EXPECT_LE(curve_presents, 98);
    EXPECT_LT(page_bytes, 100u * 1024) << "the whole page in truecolor";
    EXPECT_EQ(pulse_bytes, 0u) << "the pulse recoloured the trace";
}

// Where the terminal has a colour to set, the pulse is that one entry a step:
// the trace's cells name it once, then only the entry changes.
TEST(TitleWaits, ThePulseIsOnePaletteEntryAStepWhereTheTerminalHasOne) {
    platform::register_fonts();
    for (auto mode : {platform::ColorMode::truecolor, platform::ColorMode::xterm256}) {
        platform::HalfBlockEncoder encoder(mode);
        std::string osc;
        int steps = 0;
        size_t page_bytes = 0, waiting_bytes = 0, late_cell_bytes = 0;
        model::ClockedFrontend fe(
            15000, mode,
            [&](const platform::Framebuffer& fb, uint64_t now) {
                size_t n = encoder.update(fb, now).size();
                (now < 6000 ? page_bytes : waiting_bytes) += n;
                if (now >= 12000) late_cell_bytes += n;
            },
            [&](int index, uint8_t r, uint8_t g, uint8_t b) {
                encoder.show_live_by_palette();
                std::string step = platform::palette_entry_osc(index, {r, g, b});
                osc += step;
                waiting_bytes += step.size();
                ++steps;
                return true;
            });
        tool::title(HEATER_PAGE);
        tool::restorecrtmode();
        ASSERT_GT(steps, 20);
        EXPECT_EQ(osc.substr(0, 16), "\x1b]4;1;rgb:f6/a1/") << "red's entry, at the trace's glow first";
        EXPECT_LE(osc.size(), 20u * static_cast<size_t>(steps));
        EXPECT_EQ(late_cell_bytes, 0u) << "the cells followed the pulse";
        EXPECT_LT(page_bytes, 100u * 1024);
        EXPECT_LT(waiting_bytes / 9, 2048u) << "bytes a second while the page waits";
    }
}
