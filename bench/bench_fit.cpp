// Fitting calibration points: 12 points by CVD and by ITS-90 subrange 8
// with R(0.01 °C) fitted (target: under 50 us a fit); and the batch --fit
// run's whole 10,501-row table at 0.1 °C beside the same table of the
// catalogue's Pt100 (target: no dearer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "rtd/batch.h"
#include "rtd/calc.h"
#include "rtd/fit.h"

namespace {

std::vector<rtd::fit_point> cvd_points() {
    std::vector<rtd::fit_point> pts;
    const double noise[] = {3e-4, -2e-4, 1e-4, -4e-4, 2e-4, 0, -1e-4, 3e-4, -3e-4, 1e-4, -2e-4, 4e-4};
    int i = 0;
    for (double t : {-200.0, -150.0, -100.0, -50.0, -20.0, 0.0, 50.0, 100.0, 200.0, 400.0, 600.0, 850.0})
        pts.push_back({t, rtd::pt_resistance(t, 0.0, &rtd::tcr385, 100.0) + noise[i++]});
    return pts;
}

std::vector<rtd::fit_point> its_points() {
    std::vector<rtd::fit_point> pts;
    rtd::custitscoeff k{0.0, 0.0, -1.2e-4, 1.5e-5};
    for (double t : {0.0, 20.0, 50.0, 80.0, 100.0, 150.0, 200.0, 231.928, 260.0, 300.0, 350.0, 419.527})
        pts.push_back({t, 25.5 * rtd::its_w_from_reference(k, rtd::its_reference(t), false, 1000) + 1e-6});
    return pts;
}

void BM_Fit12Points(benchmark::State& state) {
    const bool its = state.range(0) == 1;
    const auto pts = its ? its_points() : cvd_points();
    rtd::fit_result f{};
    for (auto _ : state) {
        std::string why = rtd::fit_points(its ? rtd::fit_model::its90_8 : rtd::fit_model::cvd, pts, 0.0, f);
        if (!why.empty()) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_Fit12Points)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const std::string FILE_NAME = "/tmp/kavex_bench_fit.csv";

void run(const std::vector<std::string>& args, const std::string& input) {
    platform::OutStream out;
    if (!platform::open_disk_file(FILE_NAME, out)) std::abort();
    std::ostringstream err;
    std::istringstream in(input);
    if (rtd::batch_main(args, out, err, in) != 0) std::abort();
}

// Both commands in turn, their times compared: the fitted curve (read,
// fitted, bound, then the table) over the catalogue's.
void BM_RtdBatchFitTableOverCatalogue(benchmark::State& state) {
    std::string points;
    for (const auto& p : cvd_points()) points += std::to_string(p.t) + "," + std::to_string(p.r) + "\n";
    const std::vector<std::string> fit = {"--fit", "-", "--step", "0.1", "--format", "csv"};
    const std::vector<std::string> catalogue = {"--table", "P1", "--step", "0.1", "--format", "csv"};
    using clock = std::chrono::steady_clock;
    clock::duration t_fit{}, t_cat{};
    for (auto _ : state) {
        auto a = clock::now();
        run(catalogue, "");
        auto b = clock::now();
        run(fit, points);
        t_cat += b - a;
        t_fit += clock::now() - b;
    }
    state.counters["fit_over_catalogue"] = static_cast<double>(t_fit.count()) / static_cast<double>(t_cat.count());
    std::remove(FILE_NAME.c_str());
}
BENCHMARK(BM_RtdBatchFitTableOverCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
