// Bytes per action against the shortest byte string found for the same
// change, on an 80x25 terminal model without the shortenings and on one with
// REP, ECH and back-colour erase (an xterm), in each colour mode. The frames
// are the ones the programs wait on, as the terminal would present them;
// the presenter's bytes are replayed on the model, which must show each.
// Where ncurses is there, the same frames replayed through it on a pty (as
// an xterm, which has REP, ECH and back-colour erase too) give its bytes.
// Targets: every action at most 1.2 times the minimum, first screens 1.3,
// and never more than ncurses.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/support/shortest_change.h"
#include "bytes_frames.h"
#include "platform/presenter.h"

namespace {

platform::PresenterCaps caps_of(int64_t shortened) {
    return shortened ? platform::PresenterCaps{true, true, true, true} : platform::PresenterCaps{};
}

#ifdef NCURSES_REPLAY
// The bytes ncurses sends for each frame, from none when it cannot be run.
std::vector<size_t> ncurses_bytes(const bench::Frames& frames, platform::ColorMode mode) {
    char path[] = "/tmp/kavex_frames_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    bool written = true;
    for (const bench::Frame& f : frames) {
        std::vector<uint8_t> cells;
        for (const auto& row : f.screen)
            for (const platform::Cell& c : row) cells.insert(cells.end(), {c.ch, c.attr});
        int32_t cur[3] = {f.cursor.col, f.cursor.row, f.cursor.visible ? 1 : 0};
        written = written && write(fd, cells.data(), cells.size()) == static_cast<ssize_t>(cells.size()) &&
                  write(fd, cur, sizeof cur) == static_cast<ssize_t>(sizeof cur);
    }
    std::vector<size_t> counts;
    if (close(fd) == 0 && written) {
        std::string cmd = "TERMINFO=" NCURSES_TERMINFO " " NCURSES_REPLAY " " + std::string(path) + " " +
                          std::to_string(static_cast<int>(mode));
        if (FILE* p = popen(cmd.c_str(), "r")) {
            for (size_t n; std::fscanf(p, "%zu", &n) == 1;) counts.push_back(n);
            if (pclose(p) != 0) counts.clear();
        }
    }
    unlink(path);
    return counts;
}
#endif

// Presents the frames from..to (from 0: the first screen) and sets the
// counters: our bytes, the minimum's, and the ratio.
void measure(benchmark::State& state, const bench::Frames& frames, size_t from, size_t to) {
    auto mode = static_cast<platform::ColorMode>(state.range(0));
    const platform::PresenterCaps caps = caps_of(state.range(1));
    size_t ours = 0, least = 0;
    if (to >= frames.size()) return state.SkipWithError("too few frames");
    {
        platform::Presenter p(mode, platform::Charset::utf8, caps);
        p.set_size(platform::SCREEN_COLS, platform::SCREEN_ROWS);
        model::Terminal term(platform::SCREEN_COLS, platform::SCREEN_ROWS, caps);
        for (size_t i = 0; i <= to; ++i) {
            model::Target want = model::target_of(frames[i].screen, frames[i].cursor, mode);
            if (i >= from) least += (i == 0 ? model::shortest_first(term, want) : model::shortest_change(term, want)).size();
            const std::string& out = p.update(frames[i].screen, frames[i].cursor);
            if (i >= from) ours += out.size();
            term.apply(out);
            std::string wrong = term.error.empty() ? term.differs(want) : term.error;
            if (!wrong.empty()) return state.SkipWithError(("frame " + std::to_string(i) + ": " + wrong).c_str());
        }
    }
    for (auto _ : state) {
        platform::Presenter p(mode, platform::Charset::utf8, caps);
        p.set_size(platform::SCREEN_COLS, platform::SCREEN_ROWS);
        for (size_t i = 0; i <= to; ++i) benchmark::DoNotOptimize(p.update(frames[i].screen, frames[i].cursor).size());
    }
    state.counters["ours"] = static_cast<double>(ours);
    state.counters["minimum"] = static_cast<double>(least);
    state.counters["ratio"] = least ? static_cast<double>(ours) / static_cast<double>(least) : 1.0;
#ifdef NCURSES_REPLAY
    if (state.range(1)) {  // ncurses knows it is on an xterm
        std::vector<size_t> counts = ncurses_bytes(frames, mode);
        if (counts.size() != frames.size()) return state.SkipWithError("ncurses_replay failed");
        size_t theirs = 0;
        for (size_t i = from; i <= to; ++i) theirs += counts[i];
        state.counters["ncurses"] = static_cast<double>(theirs);
    }
#endif
}

platform::ColorMode mode_of(const benchmark::State& state) { return static_cast<platform::ColorMode>(state.range(0)); }

void BM_WattFirstScreen(benchmark::State& state) { measure(state, bench::watt_keys(mode_of(state)), 0, 0); }
void BM_WattRight(benchmark::State& state) { measure(state, bench::watt_keys(mode_of(state)), 1, 1); }
// The second Right: the prompt of the column stays, as for most moves.
void BM_WattRightSteady(benchmark::State& state) { measure(state, bench::watt_keys(mode_of(state)), 2, 2); }
void BM_WattDown(benchmark::State& state) { measure(state, bench::watt_keys(mode_of(state)), 3, 3); }
void BM_WattListOpen(benchmark::State& state) { measure(state, bench::watt_list(mode_of(state)), 1, 1); }
void BM_WattListClose(benchmark::State& state) { measure(state, bench::watt_list(mode_of(state)), 2, 2); }
void BM_RtdFirstScreen(benchmark::State& state) { measure(state, bench::rtd_pages(mode_of(state)), 0, 0); }
void BM_RtdPageDown(benchmark::State& state) { measure(state, bench::rtd_pages(mode_of(state)), 1, 1); }

// Arguments: colour mode, then 0 for a plain terminal or 1 for an xterm.
void modes(benchmark::internal::Benchmark* b) {
    for (auto m : {platform::ColorMode::truecolor, platform::ColorMode::xterm256, platform::ColorMode::ansi16})
        for (int shortened : {0, 1}) b->Args({static_cast<int>(m), shortened});
}

BENCHMARK(BM_WattFirstScreen)->Apply(modes);
BENCHMARK(BM_WattRight)->Apply(modes);
BENCHMARK(BM_WattRightSteady)->Apply(modes);
BENCHMARK(BM_WattDown)->Apply(modes);
BENCHMARK(BM_WattListOpen)->Apply(modes);
BENCHMARK(BM_WattListClose)->Apply(modes);
BENCHMARK(BM_RtdFirstScreen)->Apply(modes);
BENCHMARK(BM_RtdPageDown)->Apply(modes);

}  // namespace
