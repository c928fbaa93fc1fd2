// The work of one cursor move in watt, the terminal aside: the command loop
// handling the key and the present the terminal front end makes before it
// waits again. Targets: at most 40k instructions a move, and the same
// with 5 columns as with 20. Time here; instructions with
//     valgrind --tool=callgrind --collect-atstart=no build/bench/benchmarks
//         --benchmark_filter=WattKeyWork --benchmark_min_time=0
// which collects the moves alone (divide the total by moves x runs shown).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>

#include "platform/headless.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/router.h"
#include "watt/screen.h"

namespace {

constexpr int MOVES = 1000;

// Headless keys, each asked for as the terminal does: the frame presented
// once before the wait.
class PresentingFrontend final : public platform::Headless {
public:
    explicit PresentingFrontend(std::vector<int> keys) : Headless(std::move(keys)) {}
    int next_key() override {
        if (asked_ == 1) {
            start_ = std::chrono::steady_clock::now();
            CALLGRIND_TOGGLE_COLLECT;
        }
        if (asked_ == MOVES + 1) {
            CALLGRIND_TOGGLE_COLLECT;
            elapsed_ = std::chrono::steady_clock::now() - start_;
        }
        ++asked_;
        benchmark::DoNotOptimize(presenter_.update(platform::video, platform::video_cursor).size());
        return Headless::next_key();
    }
    double seconds() const { return std::chrono::duration<double>(elapsed_).count(); }

private:
    platform::Presenter presenter_{platform::ColorMode::truecolor, platform::Charset::utf8, {true, true, true, true}};
    int asked_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::duration elapsed_{};
};

void BM_WattKeyWork(benchmark::State& state) {
    std::vector<int> keys;
    for (int i = 0; i <= MOVES; ++i) keys.push_back(i % 2 ? tool::KEY_LEFT : tool::KEY_RIGHT);
    double per_move = 0;
    for (auto _ : state) {
        watt::reset_program();
        watt::initvar();
        watt::ncol = static_cast<int16_t>(state.range(0));
        PresentingFrontend fe(keys);
        fe.run([] {
            watt::open_screen();
            watt::router();
        });
        state.SetIterationTime(fe.seconds());
        per_move = fe.seconds() / MOVES * 1e6;
    }
    watt::reset_program();
    state.counters["us_per_move"] = per_move;
    state.counters["columns"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WattKeyWork)->Arg(5)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
