// The table program's PgDn: laying out the next page and presenting it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/data_files.h"
#include "platform/headless.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/table_rules.h"
#include "rtd/program.h"
#include "rtd/router.h"
#include "rtd/screen.h"

namespace {

void platinum_table() {
    rtd::reset_program();
    rtd::read_tables(platform::find_data_file("OHMTABLE.DAT").c_str());
    rtd::make_current(0);
    rtd::main_screen();
    rtd::show_status();
}

// One PgDn: the next page laid out on the screen and presented.
void BM_RtdPageDown(benchmark::State& state) {
    platform::Headless hl;
    platinum_table();
    platform::Presenter p(platform::ColorMode::truecolor);
    float first = rtd::curset.min, last = first;
    rtd::print_screen(&first, &last, 0);
    p.update(platform::video, platform::video_cursor);
    size_t most = 0;
    for (auto _ : state) {
        if (last >= rtd::curset.max - 0.0001f) last = rtd::curset.min - rtd::curset.incr;  // wrap to the top
        first = last + rtd::curset.incr;
        rtd::set_min_max();
        rtd::print_screen(&first, &last, 0);
        size_t n = p.update(platform::video, platform::video_cursor).size();
        if (n > most) most = n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["bytes"] = static_cast<double>(most);
}
BENCHMARK(BM_RtdPageDown);

}  // namespace
