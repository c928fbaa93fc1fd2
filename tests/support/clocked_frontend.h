// A front end on a clock of its own for the title page: a key arrives at a
// set time, pauses move the clock on, and every present hands the page's
// framebuffer to a sink (an encoder, as on a terminal). Shared by the title
// tests and benchmarks.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace model {

class ClockedFrontend : public platform::Frontend {
public:
    using Sink = std::function<void(const platform::Framebuffer&, uint64_t now_ms)>;
    // Where set, a terminal with a palette to set: takes each entry set,
    // false where it cannot after all.
    using PaletteSink = std::function<bool(int index, uint8_t r, uint8_t g, uint8_t b)>;
    ClockedFrontend(uint64_t key_at_ms, platform::ColorMode mode, Sink sink = {}, PaletteSink palette = {})
        : key_at_(key_at_ms), mode_(mode), sink_(std::move(sink)), palette_(std::move(palette)) {
        platform::set_frontend(this);
    }
    ~ClockedFrontend() override { platform::set_frontend(nullptr); }

    int next_key() override { return 'a'; }
    bool key_waiting() override {
        present();
        return now >= key_at_;
    }
    void present() override {
        ++presents;
        if (fb_ && sink_) sink_(*fb_, now);
    }
    void pause(int ms) override {
        present();
        now += static_cast<uint64_t>(ms);
    }
    bool wait_key(int ms) override {
        present();
        if (now < key_at_) now = std::min(now + static_cast<uint64_t>(ms), key_at_);
        return now >= key_at_;
    }
    platform::ColorMode color_mode() const override { return mode_; }
    bool show_graphics(const platform::Framebuffer* fb) override {
        fb_ = fb;
        return true;
    }
    bool set_palette_entry(int index, uint8_t r, uint8_t g, uint8_t b) override {
        return fb_ && palette_ && palette_(index, r, g, b);
    }
    [[noreturn]] void end(int, const char*) override { throw platform::ProgramEnd{}; }

    uint64_t now = 0;  // ms
    int presents = 0;

private:
    uint64_t key_at_;
    platform::ColorMode mode_;
    Sink sink_;
    PaletteSink palette_;
    const platform::Framebuffer* fb_ = nullptr;
};

}  // namespace model
