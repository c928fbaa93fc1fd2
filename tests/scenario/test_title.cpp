// The title page at start: shown, animated in the heater program, and gone
// at a key, which is read and discarded.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics.h"
#include "platform/graphics_terminal.h"
#include "platform/headless.h"
#include "rtd_fixture.h"
#include "tool/keys.h"
#include "tool/title.h"
#include "watt_fixture.h"

using platform::Headless;
using platform::Rgb6;

namespace {

char name[] = "prog";
char* argv[] = {name, nullptr};

}  // namespace

TEST_F(WattScreen, TitleAnimatesThenGivesWayToTheWorksheetAndItsKeyIsDiscarded) {
    // F10 would end the program at once if the title let it through.
    Headless hl({tool::KEY_F10}, platform::ColorMode::truecolor);
    hl.show_title();
    hl.hold_keys(300);  // the curve (98 ticks), the wait (50) and some pulsing
    EXPECT_EQ(hl.run([] { watt::watt_main(1, argv); }), -1);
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
    hl.run([] { watt::watt_main(1, argv); });
    const auto& frames = hl.graphics_frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.size(), 10u);
    EXPECT_EQ(frames.back().palette[4].g, 0);  // stopped long before the curve turned orange
}

TEST_F(WattScreen, OffVgaThePaletteIsNeverChanged) {
    Headless hl({'a'}, platform::ColorMode::ansi16);
    hl.show_title();
    hl.hold_keys(200);
    hl.run([] { watt::watt_main(1, argv); });
    ASSERT_FALSE(hl.graphics_frames().empty());
    for (const auto& f : hl.graphics_frames()) ASSERT_EQ(f.palette[4], (Rgb6{42, 0, 0}));
}

TEST_F(WattScreen, WithoutGraphicsTheTextTitleWaitsForAKey) {
    Headless hl({}, platform::ColorMode::truecolor);
    hl.show_title(false);
    EXPECT_EQ(hl.run([] { watt::watt_main(1, argv); }), -1);  // still waiting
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
    EXPECT_EQ(hl.run([] { rtd::rtd_main(1, argv); }), -1);  // the chooser waits
    ASSERT_FALSE(hl.graphics_frames().empty());
    for (const auto& f : hl.graphics_frames()) ASSERT_EQ(f.pixels_hash, hl.graphics_frames().front().pixels_hash);
    EXPECT_EQ(hl.graphics(), nullptr);
    EXPECT_TRUE(shows(2, "Select Table"));
}

namespace {

// A front end on a clock of its own, with a key that arrives at a set time;
// each present goes through a half-block encoder, as on a terminal.
class ClockedFrontend : public platform::Frontend {
public:
    explicit ClockedFrontend(uint64_t key_at) : key_at_(key_at) { platform::set_frontend(this); }
    ~ClockedFrontend() override { platform::set_frontend(nullptr); }

    int next_key() override { return 'a'; }
    bool key_waiting() override {
        present();
        return now >= key_at_;
    }
    void present() override {
        if (now < 98 * 54) ++curve_presents;
        if (!fb_) return;
        size_t n = encoder_.update(*fb_, now).size();
        (now < 6000 ? early_bytes : late_bytes) += n;
    }
    void pause(int ms) override {
        present();
        now += static_cast<uint64_t>(ms);
    }
    bool wait_key(int ms) override {
        present();
        if (now >= key_at_) return true;
        now = std::min(now + static_cast<uint64_t>(ms), key_at_);
        return now >= key_at_;
    }
    platform::ColorMode color_mode() const override { return platform::ColorMode::truecolor; }
    bool show_graphics(const platform::Framebuffer* fb) override {
        fb_ = fb;
        return true;
    }
    [[noreturn]] void end(int, const char*) override { throw platform::ProgramEnd{}; }

    uint64_t now = 0;
    int curve_presents = 0;  // while the curve is drawn, 98 steps of 54 ms
    size_t early_bytes = 0, late_bytes = 0;  // sent before 6 s (the curve and the page) and after

private:
    uint64_t key_at_;
    const platform::Framebuffer* fb_ = nullptr;
    platform::HalfBlockEncoder encoder_{platform::ColorMode::truecolor};
};

const tool::title_page HEATER_PAGE = {tool::TitleArt::heater_trace,
                                      "Heater Sizer",
                                      {"Kavex Products, Inc.", "", "", "", "", "Press a key . . ."},
                                      {}};

}  // namespace

TEST(TitleWaits, EveryWaitEndsWhenTheKeyArrives) {
    platform::register_fonts();
    // typed ahead, during the curve, in the wait after it, during the pulse
    for (uint64_t key_at : {0ull, 1ull, 777ull, 3001ull, 6100ull, 9999ull}) {
        ClockedFrontend fe(key_at);
        tool::title(HEATER_PAGE);
        tool::restorecrtmode();
        EXPECT_EQ(fe.now, key_at) << "the page stayed " << fe.now - key_at << " ms after the key";
    }
}

TEST(TitleWaits, OnePresentAStepAndNothingSentForThePulse) {
    platform::register_fonts();
    ClockedFrontend fe(15000);
    tool::title(HEATER_PAGE);
    tool::restorecrtmode();
    EXPECT_LE(fe.curve_presents, 99);  // and the look for a key typed ahead
    EXPECT_LT(fe.early_bytes, 100u * 1024) << "the whole page in truecolor";
    EXPECT_EQ(fe.late_bytes, 0u) << "the pulse recoloured the trace";
}
