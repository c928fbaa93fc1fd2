// The real watt in a pseudo-terminal: time to its first full screen, the
// memory it holds once there, and the CPU it spends per cursor move against
// a bare cat passing as many bytes through the same kind of pty (target: at
// most 20 us above it) and the least a program answering keys does.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <time.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

long status_kb(pid_t pid, const std::string& field) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

void BM_StartToFirstScreen(benchmark::State& state) {
    long peak_kb = 0;
    for (auto _ : state) {
        PtyTerminal term(80, 25);
        auto t0 = std::chrono::steady_clock::now();
        term.spawn(WATT_EXE, {}, {"TERM=xterm-256color", "COLORTERM=truecolor"});
        // The notice on the last line closes the first frame.
        if (!term.wait_for_text("Kavex Heater Sizer  Version 1.0")) state.SkipWithError("no first screen");
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        term.drain(std::chrono::milliseconds(50));
        long hwm = status_kb(term.pid(), "VmHWM");
        if (hwm > peak_kb) peak_kb = hwm;
        term.send("\x1b[21~");  // F10
        term.wait_exit();
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak_kb);
}
BENCHMARK(BM_StartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RtdStartToFirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        PtyTerminal term(80, 25);
        auto t0 = std::chrono::steady_clock::now();
        term.spawn(RTD_EXE, {}, {"TERM=xterm-256color", "COLORTERM=truecolor"});
        // The chooser's last line closes the first frame.
        if (!term.wait_for_text("H1    Honeywell")) state.SkipWithError("no first screen");
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Esc and x sent together read as Alt-x: the chooser closes first.
        term.send("\x1b");
        if (!term.wait_for([&] { return term.screen_text().find("Select Table") == std::string::npos; }))
            state.SkipWithError("the chooser stays");
        term.send("x");
        term.wait_exit();
    }
}
BENCHMARK(BM_RtdStartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Start on 24 lines, beside the 80x25 start above (its reference): in a
// multiplexer's pane (0: no size request), in a terminal that refuses the
// request and reports its size (1: the report ends the wait), and in one
// that does neither (2: the whole wait, the cost before).
void BM_StartOn24Lines(benchmark::State& state) {
    for (auto _ : state) {
        PtyTerminal term(80, 24);
        std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor"};
        if (state.range(0) == 0) env.push_back("TMUX=/tmp/tmux-0/default,1,0");
        term.answer_size_reports(state.range(0) == 1);
        auto t0 = std::chrono::steady_clock::now();
        term.spawn(WATT_EXE, {}, env);
        if (!term.wait_for_text("Steady state heat requirements:")) state.SkipWithError("no first screen");
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        term.send("\x1b[21~");  // F10
        term.wait_exit();
    }
}
BENCHMARK(BM_StartOn24Lines)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The CPU time a child has used so far, in microseconds; -1 where unknown.
double cpu_us(pid_t pid) {
    clockid_t clock;
    timespec ts{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Sends a chunk and waits for its answer to begin; false, with the error
// told, when none comes.
bool answered(PtyTerminal& term, const std::string& chunk, benchmark::State& state) {
    const size_t seen = term.output().size();
    term.send(chunk);
    if (term.wait_for([&] { return term.output().size() > seen; }, std::chrono::seconds(2))) return true;
    state.SkipWithError("no answer");
    return false;
}

// Sends each chunk as soon as the last is answered; the child's CPU per chunk.
double cpu_per_exchange(PtyTerminal& term, const std::vector<std::string>& chunks, benchmark::State& state) {
    double before = cpu_us(term.pid());
    for (const std::string& c : chunks)
        if (!answered(term, c, state)) return 0;
    double after = cpu_us(term.pid());
    if (before < 0 || after < 0) state.SkipWithError("no CPU clock for the child");
    return (after - before) / static_cast<double>(chunks.size());
}

std::vector<std::string> cursor_moves(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(i % 2 ? "\x1b[D" : "\x1b[C");  // Right, Left
    return keys;
}

// The references: cat, passing back what it is sent.
const std::vector<std::string> CAT = {"-c", "stty raw -echo && echo ready && exec cat"};

std::unique_ptr<PtyTerminal> start_watt(const std::string& exe, benchmark::State& state) {
    auto term = std::make_unique<PtyTerminal>(80, 25);
    term->spawn(exe, {}, {"TERM=xterm-256color", "COLORTERM=truecolor", "XTERM_VERSION=XTerm(390)"});
    if (!term->wait_for_text("Kavex Heater Sizer  Version 1.0")) state.SkipWithError("no first screen");
    return term;
}

// A program that says "ready" and then answers what it is sent.
std::unique_ptr<PtyTerminal> start_plain(const std::string& path, const std::vector<std::string>& args,
                                         benchmark::State& state) {
    auto term = std::make_unique<PtyTerminal>(80, 25);
    term->spawn(path, args, {});
    if (!term->wait_for_text("ready")) state.SkipWithError("no answer from the reference");
    return term;
}

// The CPU per cursor move of a started watt, and the bytes it sends a move.
double watt_per_move(PtyTerminal& term, int moves, benchmark::State& state, double& bytes) {
    term.drain(std::chrono::milliseconds(100));
    const size_t start = term.output().size();
    const double us = cpu_per_exchange(term, cursor_moves(moves), state);
    term.drain(std::chrono::milliseconds(50));
    bytes = static_cast<double>(term.output().size() - start) / moves;
    return us;
}

void end_watt(PtyTerminal& term) {
    term.send("\x1b[21~");  // F10
    term.wait_exit();
}

void end_plain(PtyTerminal& term) {
    term.hang_up();
    term.wait_exit();
}

// Each run alone, keys back to back: the watt at exe.
double watt_alone(const std::string& exe, int moves, benchmark::State& state, double& bytes) {
    auto term = start_watt(exe, state);
    if (state.error_occurred()) return 0;
    const double us = watt_per_move(*term, moves, state, bytes);
    end_watt(*term);
    return us;
}

// Each run alone, keys back to back: a reference.
double plain_alone(const std::string& path, const std::vector<std::string>& args,
                   const std::vector<std::string>& chunks, benchmark::State& state) {
    auto term = start_plain(path, args, state);
    if (state.error_occurred()) return 0;
    term->drain(std::chrono::milliseconds(50));
    const double us = cpu_per_exchange(*term, chunks, state);
    end_plain(*term);
    return us;
}

// A program of the paced run: its terminal, what it is sent a key and the
// CPU each key cost it.
struct Paced {
    std::string name;
    std::unique_ptr<PtyTerminal> term;
    std::vector<std::string> keys;
    bool is_watt;
    std::vector<double> us;
    double last = 0;
};

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mean_of(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Keys gap ms apart to each program in turn, all on one processor: what
// else the machine does between two keys falls on all of them alike, and a
// process moved to another processor does not count against one alone. The
// turn starts one program further on each round: the program after another
// finds the kernel's part of a key warm or cold by what that one did, worth
// a few microseconds, and so none is always first or always after the same.
// Each key's CPU is read while its program waits, so a stray slow key shows
// as one sample, and the median is the figure.
void paced_round_robin(std::vector<Paced>& ps, int gap, int moves, benchmark::State& state) {
    for (Paced& p : ps) {
        p.term->drain(std::chrono::milliseconds(50));
        p.last = cpu_us(p.term->pid());
    }
    const auto slice = std::chrono::milliseconds(gap / static_cast<int>(ps.size()));
    for (int i = 0; i < moves && !state.error_occurred(); ++i) {
        for (size_t k = 0; k < ps.size(); ++k) {
            Paced& p = ps[(static_cast<size_t>(i) + k) % ps.size()];
            if (!answered(*p.term, p.keys[static_cast<size_t>(i) % p.keys.size()], state)) return;
            p.term->drain(slice);
        }
        for (Paced& p : ps) {
            const double now = cpu_us(p.term->pid());
            if (now < 0) state.SkipWithError("no CPU clock for the child");
            if (i >= 2) p.us.push_back(now - p.last);  // the first keys warm up
            p.last = now;
        }
    }
}

// The paced figures: keys gap ms apart to watt (and the build before it),
// cat and the floor side by side (paced_round_robin), each figure the
// median key with the mean beside it.
void paced_per_move(benchmark::State& state, int gap, int moves, const char* before_exe) {
    cpu_set_t all;
    const bool pinned = sched_getaffinity(0, sizeof all, &all) == 0;
    if (pinned) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);  // the children are started on it too
    }
    // In this order: watt, the build before it if named, cat, the floor.
    std::vector<Paced> ps;
    for (auto _ : state) {
        ps.clear();
        ps.push_back({"watt", start_watt(WATT_EXE, state), cursor_moves(2), true, {}, 0});
        if (before_exe) ps.push_back({"before", start_watt(before_exe, state), cursor_moves(2), true, {}, 0});
        if (state.error_occurred()) break;
        double b = 0;
        watt_per_move(*ps.front().term, 10, state, b);  // a move's bytes, for the references to answer with
        const auto frame_bytes = static_cast<size_t>(b + 0.5);
        state.counters["bytes_per_move"] = b;
        ps.push_back({"cat", start_plain("/bin/sh", CAT, state), {std::string(frame_bytes, 'x')}, false, {}, 0});
        ps.push_back({"floor", start_plain(ECHO_FLOOR_EXE, {std::to_string(frame_bytes)}, state), cursor_moves(2),
                      false, {}, 0});
        if (state.error_occurred()) break;
        paced_round_robin(ps, gap, moves, state);
        for (Paced& p : ps) {
            if (p.is_watt) end_watt(*p.term);
            else end_plain(*p.term);
        }
    }
    if (pinned) sched_setaffinity(0, sizeof all, &all);
    if (state.error_occurred()) return;
    for (const Paced& p : ps) {
        state.counters[p.name + "_us"] = median_of(p.us);
        state.counters[p.name + "_mean_us"] = mean_of(p.us);
    }
    const Paced& watt = ps.front();
    const Paced& cat = ps[ps.size() - 2];
    const Paced& floor = ps.back();
    state.counters["above_cat_us"] = median_of(watt.us) - median_of(cat.us);
    state.counters["above_cat_mean_us"] = mean_of(watt.us) - mean_of(cat.us);
    state.counters["above_floor_us"] = median_of(watt.us) - median_of(floor.us);
    if (before_exe) state.counters["before_above_cat_us"] = median_of(ps[1].us) - median_of(cat.us);
}

// Arg: the gap between keys in ms, 0 for each key as soon as the last is
// answered. Beside watt: cat passing a frame's worth of bytes each time, and
// echo_floor answering each key with as many (one poll, read and write: what
// any full-screen program pays per key). Back to back, each runs alone and
// the figure is the mean over the iterations (--benchmark_repetitions for
// the spread); paced, they run side by side (paced_round_robin) and the
// figures are medians over every key, the means beside them. With
// KAVEX_BENCH_WATT_BEFORE naming another watt build, that one is measured
// in the same run too.
void BM_CpuPerCursorMove(benchmark::State& state) {
    const int gap = static_cast<int>(state.range(0));
    const char* before_exe = std::getenv("KAVEX_BENCH_WATT_BEFORE");
    if (gap) {
        paced_per_move(state, gap, 600, before_exe);
        return;
    }
    const int moves = 400;
    double ours = 0, before = 0, cat = 0, floor = 0, bytes = 0;
    for (auto _ : state) {
        double b = 0;
        ours += watt_alone(WATT_EXE, moves, state, bytes);
        if (before_exe && !state.error_occurred()) before += watt_alone(before_exe, moves, state, b);
        const auto frame_bytes = static_cast<size_t>(bytes + 0.5);
        if (!state.error_occurred())
            cat += plain_alone("/bin/sh", CAT,
                               std::vector<std::string>(static_cast<size_t>(moves), std::string(frame_bytes, 'x')),
                               state);
        if (!state.error_occurred())
            floor += plain_alone(ECHO_FLOOR_EXE, {std::to_string(frame_bytes)}, cursor_moves(moves), state);
        if (state.error_occurred()) return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["watt_us"] = ours / n;
    state.counters["cat_us"] = cat / n;
    state.counters["floor_us"] = floor / n;
    state.counters["above_cat_us"] = (ours - cat) / n;
    state.counters["above_floor_us"] = (ours - floor) / n;
    state.counters["bytes_per_move"] = bytes;
    if (before_exe) {
        state.counters["before_us"] = before / n;
        state.counters["before_above_cat_us"] = (before - cat) / n;
    }
}
BENCHMARK(BM_CpuPerCursorMove)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);
// Paced: one long run side by side, its medians over 600 keys each.
BENCHMARK(BM_CpuPerCursorMove)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

// From a key on the title page to the worksheet's first screen: typed ahead
// (Arg 0, beside the start with --no-title), during the curve (1 s after the
// page shows) and while the page waits (8 s); target under 10 ms.
void BM_TitleKeyToWorksheet(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    const int after_ms = static_cast<int>(state.range(0));
    const std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor", "KAVEX_NO_TITLE=0"};
    auto half_blocks = [](PtyTerminal& t) { return t.screen_text().find("\xE2\x96\x80") != std::string::npos; };
    double ms = 0, reference = 0;
    for (auto _ : state) {
        PtyTerminal term(80, 25);
        clock::time_point key;
        if (after_ms == 0) {
            key = clock::now();
            term.spawn(WATT_EXE, {}, env);
            term.send("q");
        } else {
            term.spawn(WATT_EXE, {}, env);
            if (!term.wait_for([&] { return half_blocks(term); })) return state.SkipWithError("no title page");
            const auto until = clock::now() + std::chrono::milliseconds(after_ms);
            term.wait_for([&] { return clock::now() >= until; }, std::chrono::milliseconds(after_ms + 1000));
            key = clock::now();
            term.send("q");
        }
        if (!term.wait_for_text("Kavex Heater Sizer  Version 1.0")) return state.SkipWithError("no worksheet");
        ms = std::chrono::duration<double, std::milli>(clock::now() - key).count();
        term.send("\x1b[21~");
        term.wait_exit();
        if (after_ms == 0) {
            PtyTerminal plain(80, 25);
            auto t0 = clock::now();
            plain.spawn(WATT_EXE, {"--no-title"}, env);
            if (!plain.wait_for_text("Kavex Heater Sizer  Version 1.0")) return state.SkipWithError("no worksheet");
            reference = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
            plain.send("\x1b[21~");
            plain.wait_exit();
        }
    }
    state.counters["key_to_worksheet_ms"] = ms;
    if (after_ms == 0) {
        state.counters["no_title_start_ms"] = reference;
        state.counters["above_no_title_ms"] = ms - reference;
    }
}
BENCHMARK(BM_TitleKeyToWorksheet)->Arg(0)->Arg(1000)->Arg(8000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
