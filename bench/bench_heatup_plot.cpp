// The heat-up chart of the heater window on REFLOW.WAT: drawing it and its
// first frame in half blocks (target: at most 40 KB in every colour mode),
// and the curve it is drawn from.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/adapter.h"
#include "platform/graphics.h"
#include "platform/graphics_terminal.h"
#include "platform/headless.h"
#include "tool/plot.h"
#include "watt/column.h"
#include "watt/file_menu.h"
#include "watt/heatup.h"
#include "watt/heatup_view.h"
#include "watt/program.h"

namespace {

// The window's curve for the rating of the sample worksheet.
struct reflow {
    watt::heatup_problem problem;
    watt::heatup_curve curve;
};

reflow read_reflow() {
    watt::reset_program();
    platform::Headless hl;
    const std::string path = std::string(KAVEX_SOURCE_SAMPLES) + "/REFLOW.WAT";
    hl.run([&] { watt::read_table(path.c_str()); });
    reflow r{*watt::heatup_problem_of(watt::column, watt::ncol, watt::totalheat * 1.2), {}};
    watt::heatup_options o;
    o.samples = 401;
    r.curve = watt::heatup(r.problem, o);
    return r;
}

void BM_HeatupChartFirstFrame(benchmark::State& state) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    platform::register_fonts();
    const reflow r = read_reflow();
    const tool::plot_chart chart = watt::heatup_chart(r.problem, r.curve);
    platform::Headless hl({}, mode);  // the colour mode the chart's frame is chosen by
    size_t bytes = 0;
    for (auto _ : state) {
        platform::Framebuffer fb(platform::detectgraph());
        tool::draw_chart(fb, chart);
        platform::HalfBlockEncoder e(mode);
        bytes = e.update(fb, 0).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HeatupChartFirstFrame)
    ->Arg(static_cast<int>(platform::ColorMode::truecolor))
    ->Arg(static_cast<int>(platform::ColorMode::xterm256))
    ->Arg(static_cast<int>(platform::ColorMode::ansi16))
    ->Arg(static_cast<int>(platform::ColorMode::ansi8))
    ->Unit(benchmark::kMillisecond);

}  // namespace
