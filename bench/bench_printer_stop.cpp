// How soon Esc ends a printer job that is waiting: on a device that takes
// nothing (a FIFO whose reader never reads) and for a spooler that runs on
// after its input ended. Esc "arrives" 20 ms into the wait; esc_to_stop_ms
// is the time from then until the job has let go (target: under 200 ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/out_stream.h"
#include "platform/ports.h"

namespace {

using clock_type = std::chrono::steady_clock;
constexpr auto ESC_AFTER = std::chrono::milliseconds(20);

// A stop check that sees Esc ESC_AFTER after it is first asked.
struct LateEsc {
    clock_type::time_point first{};
    bool operator()() {
        auto now = clock_type::now();
        if (first == clock_type::time_point{}) first = now;
        return now >= first + ESC_AFTER;
    }
};

double ms_since(clock_type::time_point t) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

void EscOnAFullDevice(benchmark::State& state) {
    char dir[] = "/tmp/kavex_bench_stop_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    const std::string fifo = std::string(dir) + "/fifo";
    if (mkfifo(fifo.c_str(), 0600) != 0) std::abort();
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader < 0) std::abort();
    setenv("KAVEX_LPT1", fifo.c_str(), 1);
    const std::string job(1 << 20, 'x');  // far more than the pipe holds
    double total = 0;
    for (auto _ : state) {
        platform::OutStream out;
        if (!platform::open_port(0, out)) std::abort();
        LateEsc esc;
        out.set_stop_check([&esc] { return esc(); });
        if (out.write(job.data(), job.size()) != platform::OutStatus::stopped) std::abort();
        total += ms_since(esc.first + ESC_AFTER);
        out.set_stop_check(nullptr);
        out.close();
        char drain[65536];
        while (read(reader, drain, sizeof drain) > 0) {
        }
    }
    state.counters["esc_to_stop_ms"] = total / static_cast<double>(state.iterations());
    unsetenv("KAVEX_LPT1");
    close(reader);
    unlink(fifo.c_str());
    rmdir(dir);
}
BENCHMARK(EscOnAFullDevice)->Unit(benchmark::kMillisecond)->Iterations(10);

void EscWhileASpoolerRunsOn(benchmark::State& state) {
    setenv("KAVEX_LPT1", "|sleep 1", 1);
    double total = 0;
    for (auto _ : state) {
        platform::OutStream out;
        if (!platform::open_port(0, out)) std::abort();
        LateEsc esc;
        out.set_stop_check([&esc] { return esc(); });
        if (out.close() != platform::OutStatus::stopped) std::abort();  // left to finish
        total += ms_since(esc.first + ESC_AFTER);
    }
    state.counters["esc_to_stop_ms"] = total / static_cast<double>(state.iterations());
    unsetenv("KAVEX_LPT1");
}
BENCHMARK(EscWhileASpoolerRunsOn)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
