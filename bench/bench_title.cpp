// The title page: time from nothing to the first frame's bytes, and what a
// frame costs on the wire in half-block mode (targets: the page within
// 50 ms, the first frame at most 40 KB, an animation frame at most 8 KB).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/adapter.h"
#include "platform/graphics.h"
#include "platform/graphics_terminal.h"
#include "platform/headless.h"
#include "tool/title.h"

namespace {

const tool::title_page PAGE = {tool::TitleArt::glowing_trace,
                               "Heater Sizer",
                               {"Kavex Products, Inc.", "Electric heaters and controls", "1200 Foundry Road",
                                "Millbrook, USA", "Phone (555) 014-2200", "Press a key . . ."},
                               {}};

int adapter_for(platform::ColorMode m) {
    return m == platform::ColorMode::ansi16 ? platform::EGA
           : m == platform::ColorMode::ansi8 ? platform::CGA
                                             : platform::VGA;
}

// The whole page drawn (the curve complete) and its first half-block frame.
void BM_TitleFirstFrame(benchmark::State& state) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    platform::register_fonts();
    size_t bytes = 0;
    for (auto _ : state) {
        platform::Headless hl({}, mode);  // fresh: its idle pauses would end the script
        platform::Framebuffer fb(adapter_for(mode));
        tool::use_framebuffer(&fb);
        hl.run([] { tool::title_screen(PAGE); });
        platform::HalfBlockEncoder e(mode);
        bytes = e.update(fb, 0).size();
        tool::use_framebuffer(nullptr);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TitleFirstFrame)
    ->Arg(static_cast<int>(platform::ColorMode::truecolor))
    ->Arg(static_cast<int>(platform::ColorMode::xterm256))
    ->Arg(static_cast<int>(platform::ColorMode::ansi16))
    ->Arg(static_cast<int>(platform::ColorMode::ansi8))
    ->Unit(benchmark::kMillisecond);

// One step of the pulse: a palette change re-presented; the largest frame.
void BM_TitlePulseFrame(benchmark::State& state) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    platform::register_fonts();
    platform::Headless hl({}, mode);
    platform::Framebuffer fb(platform::VGA);
    tool::use_framebuffer(&fb);
    hl.run([] { tool::title_screen(PAGE); });
    platform::HalfBlockEncoder e(mode);
    e.update(fb, 0);
    size_t largest = 0;
    int k = 0;
    for (auto _ : state) {
        fb.set_rgb_palette(4, 61 - k, 40 - k, 0);
        k = (k + 1) % 24;
        largest = std::max(largest, e.update(fb, 0).size());
    }
    tool::use_framebuffer(nullptr);
    state.counters["largest_bytes"] = static_cast<double>(largest);
}
BENCHMARK(BM_TitlePulseFrame)
    ->Arg(static_cast<int>(platform::ColorMode::truecolor))
    ->Arg(static_cast<int>(platform::ColorMode::xterm256));

// A whole image for the image protocols, for comparison.
void BM_TitleImage(benchmark::State& state) {
    platform::register_fonts();
    platform::Headless hl;
    platform::Framebuffer fb(platform::VGA);
    tool::use_framebuffer(&fb);
    hl.run([] { tool::title_screen(PAGE); });
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = state.range(0) ? platform::kitty_image(fb, 80, 25).size() : platform::sixel_image(fb, 800, 480).size();
        benchmark::DoNotOptimize(bytes);
    }
    tool::use_framebuffer(nullptr);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TitleImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
