// The table program without its screen: the whole −200 … 850 °C Pt100 table
// at 0.1 °C (10,501 rows) as CSV, the command run whole (catalogue read,
// table chosen, file written), side by side with a bare loop that snprintfs
// the same rows into the same file (targets: well under 10 ms of CPU, at
// most 1.5 times the bare loop); and a one-row table, the time from the
// command to its output (target: under 5 ms, process start aside).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

#include "platform/out_stream.h"
#include "rtd/batch.h"
#include "rtd/catalogue.h"
#include "rtd/table_print.h"

namespace {

const std::string FILE_NAME = "/tmp/kavex_bench_batch.csv";
const std::vector<std::string> FULL_CSV = {"--table", "P1", "--step", "0.1", "--format", "csv"};

double cpu_ms() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void ours(const std::vector<std::string>& args) {
    platform::OutStream out;
    if (!platform::open_disk_file(FILE_NAME, out)) std::abort();
    std::ostringstream err;
    std::istringstream in;
    if (rtd::batch_main(args, out, err, in) != 0) std::abort();
}

// The same rows, values and digits, with nothing but snprintf and fwrite.
void bare() {
    FILE* f = std::fopen(FILE_NAME.c_str(), "w");
    char line[64];
    std::fputs("temperature_C,resistance_ohm\n", f);
    const rtd::table& tb = rtd::table_list[rtd::t];
    for (float v : rtd::single_column_values()) {
        double r = rtd::curset.rtd_resistance(v, tb.tcr, rtd::curset.coeff, tb.r0);
        int n = std::snprintf(line, sizeof line, "%.1f,%.3f\n", static_cast<double>(v), r);
        std::fwrite(line, 1, static_cast<size_t>(n), f);
    }
    std::fclose(f);
}

void RtdBatchFullTableCsv(benchmark::State& state) {
    ours(FULL_CSV);  // leaves the table's settings in force for the bare loop
    using clock = std::chrono::steady_clock;
    clock::duration t_bare{}, t_ours{};
    double cpu = 0;
    for (auto _ : state) {
        auto a = clock::now();
        bare();
        auto b = clock::now();
        double c0 = cpu_ms();
        ours(FULL_CSV);
        cpu += cpu_ms() - c0;
        t_bare += b - a;
        t_ours += clock::now() - b;
    }
    state.counters["ours_over_bare"] = static_cast<double>(t_ours.count()) / static_cast<double>(t_bare.count());
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    std::remove(FILE_NAME.c_str());
}
BENCHMARK(RtdBatchFullTableCsv)->Unit(benchmark::kMillisecond);

void RtdBatchFirstByte(benchmark::State& state) {
    for (auto _ : state) ours({"--table", "P1", "--temperature", "100"});
    std::remove(FILE_NAME.c_str());
}
BENCHMARK(RtdBatchFirstByte)->Unit(benchmark::kMillisecond);

}  // namespace
