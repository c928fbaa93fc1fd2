// Bytes of the same actions on an xterm reached over ssh, where no variable
// says what it is: told by nothing (TERM alone, as before it was asked), told
// by its answer to XTVERSION, and beside them the local xterm with
// XTERM_VERSION, the reference. Target: the answered one sends what the
// local one sends.
#include <benchmark/benchmark.h>

#include <string>

#include "bytes_frames.h"
#include "platform/presenter.h"
#include "platform/terminal_options.h"

namespace {

// Arguments: 0 over ssh unasked, 1 over ssh answered, 2 the local xterm.
platform::PresenterCaps caps_of(int64_t how) {
    const char* term = "xterm-256color";
    if (how == 1) return platform::answered_caps(term, "XTerm(390)", {41, 390, 0});
    return platform::presenter_caps(term, nullptr, nullptr, how == 2 ? "XTerm(390)" : nullptr, nullptr);
}

// Every frame of the worksheet's keys and the list, in truecolor.
void BM_XtermOverSsh(benchmark::State& state) {
    const platform::ColorMode mode = platform::ColorMode::truecolor;
    const platform::PresenterCaps caps = caps_of(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const bench::Frames* frames : {&bench::watt_keys(mode), &bench::watt_list(mode), &bench::rtd_pages(mode)}) {
            platform::Presenter p(mode, platform::Charset::utf8, caps);
            p.set_size(platform::SCREEN_COLS, platform::SCREEN_ROWS);
            for (const bench::Frame& f : *frames) bytes += p.update(f.screen, f.cursor).size();
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XtermOverSsh)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
