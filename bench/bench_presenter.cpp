// What the presenter writes and costs for the worksheet screen.
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tool/color.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/screen.h"

namespace {

// Puts the cell cursor at 0, 0, which is where BM_CursorMove expects to find it. Callers build
// their Headless before this runs and their Presenter after it.
void worksheet_screen() {
    watt::reset_program();
    watt::initvar();
    watt::open_screen();
    watt::put_cursor(0, 0);
}

void BM_FullRepaint(benchmark::State& state) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    platform::Headless hl({}, mode);
    worksheet_screen();
    platform::Presenter p(mode);
    size_t bytes = 0;
    for (auto _ : state) {
        // Makes the presenter forget the last frame, so each pass repaints the whole screen.
        // Without it, passes after the first would measure an unchanged frame.
        p.invalidate();
        bytes = p.update(platform::video, platform::video_cursor).size();
        benchmark::DoNotOptimize(bytes);
    }
    // The size from the last pass, not a sum over the passes.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint)
    ->Arg(static_cast<int>(platform::ColorMode::truecolor))
    ->Arg(static_cast<int>(platform::ColorMode::xterm256))
    ->Arg(static_cast<int>(platform::ColorMode::ansi16))
    ->Arg(static_cast<int>(platform::ColorMode::mono));

// The cell cursor moving down one row and back, one frame each.
void BM_CursorMove(benchmark::State& state) {
    platform::Headless hl;
    worksheet_screen();
    platform::Presenter p(platform::ColorMode::truecolor);
    // Sends the first frame before timing starts, so the initial paint counts neither in the time
    // nor in most.
    p.update(platform::video, platform::video_cursor);
    int row = 0;
    size_t most = 0;
    for (auto _ : state) {
        // The old row must be cleared before row changes: the first pass clears row 0 and marks
        // row 1, the next does the reverse.
        watt::remove_cursor(row, 0);
        row = row == 0 ? 1 : 0;
        watt::put_cursor(row, 0);
        size_t n = p.update(platform::video, platform::video_cursor).size();
        if (n > most) most = n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["bytes"] = static_cast<double>(most);
}
BENCHMARK(BM_CursorMove);

// A frame with nothing changed.
void BM_UnchangedFrame(benchmark::State& state) {
    platform::Headless hl;
    worksheet_screen();
    platform::Presenter p(platform::ColorMode::truecolor);
    p.update(platform::video, platform::video_cursor);
    for (auto _ : state) benchmark::DoNotOptimize(p.update(platform::video, platform::video_cursor).size());
}
BENCHMARK(BM_UnchangedFrame);

}  // namespace
