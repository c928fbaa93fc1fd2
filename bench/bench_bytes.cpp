// Bytes per action on a terminal without the shortenings and on one with
// REP, ECH and back-colour erase (an xterm), in each colour mode.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/program.h"
#include "rtd/router.h"
#include "rtd/screen.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/screen.h"

namespace {

platform::PresenterCaps caps_of(int64_t shortened) {
    return shortened ? platform::PresenterCaps{true, true, true, true} : platform::PresenterCaps{};
}

size_t present(platform::Presenter& p) { return p.update(platform::video, platform::video_cursor).size(); }

// The worksheet's first screen, then the cell cursor one column right and
// one row down, each with its prompt, as the command loop draws them.
void BM_WattBytes(benchmark::State& state) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    platform::Headless hl({}, mode);
    size_t first = 0, right = 0, down = 0;
    for (auto _ : state) {
        watt::reset_program();
        watt::initvar();
        watt::open_screen();
        watt::put_cursor(0, 0);
        platform::Presenter p(mode, platform::Charset::utf8, caps_of(state.range(1)));
        first = present(p);
        watt::remove_cursor(0, 0);
        watt::put_msg("Skip this variable.");
        watt::print_cell(0, 0);
        watt::put_cursor(0, 1);
        watt::put_msg("Enter an optional comment to describe the data in this column.");
        right = present(p);
        watt::remove_cursor(0, 1);
        watt::put_msg("Skip this variable.");
        watt::print_cell(1, 0);
        watt::put_cursor(1, 1);
        watt::put_msg("Enter the ambient (surrounding) temperature in @.", "degrees F");
        down = present(p);
    }
    state.counters["first_screen"] = static_cast<double>(first);
    state.counters["right"] = static_cast<double>(right);
    state.counters["down"] = static_cast<double>(down);
}

// rtd's PgDn from the first page of the platinum table.
void BM_RtdPageDownBytes(benchmark::State& state) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    platform::Headless hl({}, mode);
    size_t first = 0, page = 0;
    for (auto _ : state) {
        rtd::reset_program();
        rtd::read_tables(platform::find_data_file("OHMTABLE.DAT").c_str());
        rtd::t = 0;
        std::strcpy(rtd::element, rtd::table_list[0].code);
        rtd::curset.r = {rtd::table_list[0].min, rtd::table_list[0].max};
        rtd::table_type = rtd::table_type_of(rtd::table_list[0].code, 0);
        rtd::assign_equation(rtd::table_type, rtd::table_list[0].tcr, &rtd::curset.coeff,
                             &rtd::curset.rtd_temperature, &rtd::curset.rtd_resistance);
        rtd::set_min_max();
        rtd::main_screen();
        rtd::show_status();
        float lo = rtd::curset.min, hi = lo;
        rtd::print_screen(&lo, &hi, 0);
        platform::Presenter p(mode, platform::Charset::utf8, caps_of(state.range(1)));
        first = present(p);
        lo = hi + rtd::curset.incr;
        rtd::print_screen(&lo, &hi, 0);
        page = present(p);
    }
    state.counters["first_screen"] = static_cast<double>(first);
    state.counters["page_down"] = static_cast<double>(page);
}

// Arguments: colour mode, then 0 for a plain terminal or 1 for an xterm.
void modes(benchmark::internal::Benchmark* b) {
    for (auto m : {platform::ColorMode::truecolor, platform::ColorMode::xterm256, platform::ColorMode::ansi16,
                   platform::ColorMode::mono})
        for (int shortened : {0, 1}) b->Args({static_cast<int>(m), shortened});
}

BENCHMARK(BM_WattBytes)->Apply(modes);
BENCHMARK(BM_RtdPageDownBytes)->Apply(modes);

}  // namespace
