// What the terminal is sent while a pick list of 200 materials is opened and
// scrolled to its end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/mass.h"
#include "watt/materials.h"
#include "watt/program.h"
#include "watt/screen.h"

namespace {

// The scripted front end, presenting every frame the program waits on as the
// terminal does, and counting the bytes.
class Counting : public platform::Headless {
public:
    Counting(std::vector<int> keys, platform::ColorMode mode) : Headless(std::move(keys), mode), presenter_(mode) {}
    int next_key() override {
        present_now();
        return Headless::next_key();
    }
    void present_now() { bytes += presenter_.update(platform::video, platform::video_cursor).size(); }
    size_t bytes = 0;

private:
    platform::Presenter presenter_;
};

// 200 materials in ten groups, names and values of ordinary length.
void load_200() {
    static const std::string path = [] {
        auto p = std::filesystem::temp_directory_path() / "bench_lookup_WATT1.DAT";
        std::ofstream out(p);
        for (int i = 0; i < 200; ++i) {
            char line[96];
            if (i % 20 == 0)
                std::snprintf(line, sizeof line, "{Group %d of materials, 1, 1, 1, 1\n", i / 20 + 1);
            else
                std::snprintf(line, sizeof line, "Material number %d, alloy %c, %.1f, %.3f, %.1f, %.1f\n", i,
                              'A' + i % 26, 100 + i * 2.5, 0.05 + i * 0.004, 1 + i * 7.3, 10 + i * 1.7);
            out << line;
        }
        return p.string();
    }();
    watt::read_watt1(path.c_str());
}

// Opens the specific-heat list from the worksheet and runs the keys in it;
// the bytes presented from the opening frame on.
size_t list_bytes(const std::vector<int>& keys, platform::ColorMode mode) {
    watt::reset_program();
    watt::initvar();
    load_200();
    watt::column[0].index2 = 1;
    std::vector<int> all{tool::KEY_F1};
    all.insert(all.end(), keys.begin(), keys.end());
    Counting hl(all, mode);
    watt::open_screen();
    watt::put_cursor(watt::ROW_SPHEAT, 0);
    hl.present_now();
    hl.bytes = 0;
    hl.run([] { watt::getspheat(watt::ROW_SPHEAT, 0); });
    hl.present_now();
    watt::reset_tables();
    return hl.bytes;
}

void run(benchmark::State& state, const std::vector<int>& keys) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = list_bytes(keys, mode);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Down from the first material to the last, one frame a line: the target is
// under 40 KB in all.
void BM_PickListScrollDownToEnd(benchmark::State& state) {
    run(state, std::vector<int>(199, tool::KEY_DOWN));
}

void BM_PickListPageDownToEnd(benchmark::State& state) {
    run(state, std::vector<int>(18, tool::KEY_PGDN));
}

void BM_PickListEnd(benchmark::State& state) { run(state, {tool::KEY_END}); }

#define MODES                                                  \
    Arg(static_cast<int>(platform::ColorMode::truecolor))      \
        ->Arg(static_cast<int>(platform::ColorMode::xterm256)) \
        ->Arg(static_cast<int>(platform::ColorMode::ansi16))   \
        ->Arg(static_cast<int>(platform::ColorMode::mono))

BENCHMARK(BM_PickListScrollDownToEnd)->MODES;
BENCHMARK(BM_PickListPageDownToEnd)->MODES;
BENCHMARK(BM_PickListEnd)->MODES;

}  // namespace
