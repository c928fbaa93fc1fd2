// What the terminal is sent while a pick list of 200 materials is opened and
// scrolled to its end, against the shortest byte string found for each frame
// on an 80x25 terminal model with REP, ECH and back-colour erase. Without
// scrolling a rectangle (which only xterm-class terminals have) every line
// of the list is rewritten, so the target is a ratio: at most 1.2 times the
// minimum.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/shortest_change.h"
#include "platform/headless.h"
#include "platform/presenter.h"
#include "platform/video.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/mass.h"
#include "watt/materials.h"
#include "watt/program.h"
#include "watt/properties.h"
#include "watt/screen.h"

namespace {

// The scripted front end, presenting every frame the program waits on as the
// terminal does, and counting the bytes; where asked, the minimum's too.
class Counting : public platform::Headless {
public:
    Counting(std::vector<int> keys, platform::ColorMode mode, bool minimum)
        : Headless(std::move(keys), mode), mode_(mode), minimum_(minimum), presenter_(mode, platform::Charset::utf8, caps),
          term_(platform::SCREEN_COLS, platform::SCREEN_ROWS, caps) {
        presenter_.set_size(platform::SCREEN_COLS, platform::SCREEN_ROWS);
    }
    int next_key() override {
        present_now();
        return Headless::next_key();
    }
    void present_now() {
        const std::string& out = presenter_.update(platform::video, platform::video_cursor);
        bytes += out.size();
        if (!minimum_) return;
        model::Target want = model::target_of(platform::video, platform::video_cursor, mode_);
        least += (first_ ? model::shortest_first(term_, want) : model::shortest_change(term_, want)).size();
        first_ = false;
        if (!term_.apply(out) || !term_.differs(want).empty()) wrong = true;
    }
    size_t bytes = 0, least = 0;
    bool wrong = false;

private:
    static constexpr platform::PresenterCaps caps{true, true, true, true};
    platform::ColorMode mode_;
    bool minimum_, first_ = true;
    platform::Presenter presenter_;
    model::Terminal term_;
};

// 200 lines of names and values as varied as real ones, ten headings among
// them.
void load_200() {
    static const std::string path = [] {
        static const char* const base[] = {
            "Aluminium", "Copper",          "Brass", "Carbon steel",    "Stainless steel",
            "Nylon",     "Polypropylene",   "Glass", "Ethylene glycol", "Mineral wool",
            "Cast iron", "Silicone rubber", "Zinc"};
        static const char* const kind[] = {"pure", "alloy 6061", "cast",       "sheet (rolled)",
                                           "foam", "grade 316",  "filled 30%", "hot"};
        auto p = std::filesystem::temp_directory_path() / "bench_lookup_WATT1.DAT";
        std::ofstream out(p);
        char line[128];
        for (int i = 0; i < 200; ++i) {
            if (i % 20 == 0)
                std::snprintf(line, sizeof line, "{Group %d, 1, 1, 1, 1\n", i / 20 + 1);
            else
                std::snprintf(line, sizeof line, "%s %s, %.1f, %.3f, %.2f, %.1f\n", base[i % 13], kind[i % 8],
                              40 + (i * 37) % 700 + 0.1 * (i % 10), 0.03 + (i * 13) % 97 / 100.0,
                              0.1 + (i * 61) % 2900 / 3.0, 5 + (i * 17) % 900 / 1.3);
            out << line;
        }
        return p.string();
    }();
    watt::read_watt1(path.c_str());
}

// Opens the specific-heat list from the worksheet and runs the keys in it;
// the bytes presented from the opening frame on, and the minimum's.
struct Counted {
    size_t bytes, least;
    bool wrong;
};
Counted list_bytes(const std::vector<int>& keys, platform::ColorMode mode, bool minimum) {
    watt::reset_program();
    watt::initvar();
    load_200();
    watt::column[0].index2 = 1;
    std::vector<int> all{tool::KEY_F1};
    all.insert(all.end(), keys.begin(), keys.end());
    Counting hl(all, mode, minimum);
    watt::open_screen();
    watt::put_cursor(watt::ROW_SPHEAT, 0);
    hl.present_now();
    hl.bytes = hl.least = 0;
    hl.run([] { watt::getspheat(watt::ROW_SPHEAT, 0); });
    hl.present_now();
    watt::reset_tables();
    return Counted{hl.bytes, hl.least, hl.wrong};
}

void run(benchmark::State& state, const std::vector<int>& keys) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    load_200();
    if (watt::nspheat != 200) state.SkipWithError("the list is not 200 long");
    // the model follows the cells' attributes, not the monochrome bar's own look
    Counted once = list_bytes(keys, mode, mode != platform::ColorMode::mono);
    if (once.wrong) state.SkipWithError("the terminal model does not show the frame");
    for (auto _ : state) benchmark::DoNotOptimize(list_bytes(keys, mode, false).bytes);
    state.counters["bytes"] = static_cast<double>(once.bytes);
    if (once.least) {
        state.counters["minimum"] = static_cast<double>(once.least);
        state.counters["ratio"] = static_cast<double>(once.bytes) / static_cast<double>(once.least);
    }
}

// Down from the first material to the last, one frame a line.
void BM_PickListScrollDownToEnd(benchmark::State& state) {
    run(state, std::vector<int>(199, tool::KEY_DOWN));
}

void BM_PickListPageDownToEnd(benchmark::State& state) { run(state, std::vector<int>(18, tool::KEY_PGDN)); }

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
