// The real watt in a pseudo-terminal: time to its first full screen and the
// memory it holds once there.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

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

}  // namespace
