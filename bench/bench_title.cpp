// The title page: time from nothing to the first frame's bytes, what a
// frame costs on the wire in half-block mode (targets: the page within
// 50 ms, the first frame at most 40 KB, an animation frame at most 8 KB),
// and what the whole page sends on a clock of its own (targets: the page
// under 100 KB in truecolor, under 2 KB/s while it waits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "platform/adapter.h"
#include "platform/graphics.h"
#include "platform/graphics_terminal.h"
#include "platform/headless.h"
#include "tool/title.h"
#include "../tests/support/clocked_frontend.h"

namespace {

const tool::title_page PAGE = {tool::TitleArt::glowing_trace,
                               "Heater Sizer",
                               {"Kavex Products, Inc.", "Electric heaters and controls", "1200 Foundry Road",
                                "Millbrook, USA", "Phone (555) 014-2200", "Press a key . . ."},
                               {},
                               nullptr};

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

// One step of the pulse: a palette change re-presented; the largest frame
// (none: the glowing entry is shown at rest).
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

// The heater page on a clock, the key at 15 s, each present through the
// terminal's encoder: bytes until 6 s (the curve, the page) and per second
// after (the pulse). Beside it the reference: the same presents with the
// glowing entry followed cell by cell, as before (half blocks only). With
// a third argument of 1, a terminal that told its palette: the pulse one
// OSC 4 a step.
void BM_TitlePageOnTheWire(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));  // 0 half blocks, 1 sixel, 2 kitty
    const auto mode = static_cast<platform::ColorMode>(state.range(1));
    const bool palette = state.range(2) != 0;
    platform::register_fonts();
    double page = 0, per_s = 0, images = 0, ref_page = 0, ref_per_s = 0;
    for (auto _ : state) {
        std::unique_ptr<platform::GraphicsEncoder> enc, ref;
        if (kind == 0) {
            enc = std::make_unique<platform::HalfBlockEncoder>(mode);
            ref = std::make_unique<platform::HalfBlockEncoder>(mode);
        } else {
            enc = std::make_unique<platform::ImageEncoder>(kind == 1 ? platform::GraphicsKind::sixel
                                                                     : platform::GraphicsKind::kitty,
                                                           10, 20);
        }
        size_t bytes[2] = {}, ref_bytes[2] = {}, late_images = 0, steps = 0;
        platform::Framebuffer followed(platform::VGA);
        model::ClockedFrontend fe(15000, mode, [&](const platform::Framebuffer& fb, uint64_t now) {
            size_t n = enc->update(fb, now).size();
            bytes[now >= 6000] += n;
            if (now >= 6000 && n) ++late_images;
            if (ref) {
                followed = fb;
                followed.set_live_entry(-1, {});
                ref_bytes[now >= 6000] += ref->update(followed, now).size();
            }
        }, [&](int index, uint8_t r, uint8_t g, uint8_t b) {
            if (!palette || !enc->show_live_by_palette()) return false;
            bytes[1] += platform::palette_entry_osc(index, {r, g, b}).size();
            ++steps;
            return true;
        });
        tool::title(PAGE);
        tool::restorecrtmode();
        page = static_cast<double>(bytes[0]);
        per_s = static_cast<double>(bytes[1]) / 9.0;
        images = static_cast<double>(late_images) / 9.0;
        ref_page = static_cast<double>(ref_bytes[0]);
        ref_per_s = static_cast<double>(ref_bytes[1]) / 9.0;
        if (palette) state.counters["pulse_steps"] = static_cast<double>(steps);
    }
    state.counters["page_bytes"] = page;
    state.counters["waiting_bytes_per_s"] = per_s;
    if (kind) state.counters["images_per_s"] = images;
    if (!kind) {
        state.counters["ref_page_bytes"] = ref_page;
        state.counters["ref_waiting_bytes_per_s"] = ref_per_s;
    }
}
BENCHMARK(BM_TitlePageOnTheWire)
    ->Args({0, static_cast<int>(platform::ColorMode::truecolor), 0})
    ->Args({0, static_cast<int>(platform::ColorMode::xterm256), 0})
    ->Args({0, static_cast<int>(platform::ColorMode::truecolor), 1})
    ->Args({0, static_cast<int>(platform::ColorMode::xterm256), 1})
    ->Args({1, static_cast<int>(platform::ColorMode::truecolor), 0})
    ->Args({2, static_cast<int>(platform::ColorMode::truecolor), 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
