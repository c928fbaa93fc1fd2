// What a heat-up curve of 1,000 points costs, both loss models at once
// (target: under 1 ms): a platen like the reflow example, and a full
// worksheet of fifteen loss columns in every convection regime.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

#include "watt/calc.h"
#include "watt/column.h"
#include "watt/heatup.h"

namespace {

using Rows = std::initializer_list<std::pair<int, double>>;

watt::col column_of(int16_t type, Rows rows, int16_t config = 0) {
    watt::col c{};
    c.type = type;
    c.autocalc = 1;
    c.config = config;
    for (int r = 1; r < watt::NROWS; ++r) c.vars[r] = watt::type_uses_row(type, r) ? watt::BLANK : watt::NOT_USED;
    for (auto [r, v] : rows) c.vars[r] = v;
    if (type == watt::TYPE_CONVECTION) c.vars[watt::ROW_CONFIG] = watt::fcl[config];
    return c;
}

// Each column's heat as the worksheet computes it, then the problem of its
// warmup power.
watt::heatup_problem problem_of(std::initializer_list<watt::col> cols) {
    watt::sheet = watt::start_worksheet();
    watt::ncol = static_cast<int16_t>(cols.size());
    int i = 0;
    for (const watt::col& c : cols) watt::column[i++] = c;
    watt::recalc_all();
    return *watt::heatup_problem_of(watt::column, watt::ncol, watt::wuheat);
}

void run(benchmark::State& state, const watt::heatup_problem& p) {
    for (auto _ : state) {
        watt::heatup_curve c = watt::heatup(p, {.samples = 1000});
        benchmark::DoNotOptimize(c.samples.data());
    }
    const watt::heatup_curve c = watt::heatup(p, {.samples = 1000});
    state.counters["steps"] = c.steps;
    state.counters["losses"] = static_cast<double>(p.losses.size());
}

void BM_HeatupPlaten(benchmark::State& state) {
    using namespace watt;
    const heatup_problem p = problem_of({
        column_of(TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 450}, {13, 7.08}, {14, 0.214}, {16, 1.0 / 3}}),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 450}, {4, 1}, {5, 1}, {6, 1}}, 4),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 450}, {4, 1}, {5, 1}, {6, 1}}, 5),
        column_of(TYPE_CONDUCTION, {{1, 70}, {3, 450}, {9, 2}, {10, 1158}, {11, 0.44 / 144}}),
        column_of(TYPE_RADIATION, {{1, 70}, {3, 450}, {4, 2}, {12, 0.9}}),
    });
    run(state, p);
}
BENCHMARK(BM_HeatupPlaten)->Unit(benchmark::kMicrosecond);

void BM_HeatupFullWorksheet(benchmark::State& state) {
    using namespace watt;
    const heatup_problem p = problem_of({
        column_of(TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 400}, {13, 40}, {14, 0.2}, {16, 0.75}}),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 2}, {5, 1}, {6, 0.5}}, 0),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 2}, {5, 1}, {6, 2}}, 1),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 2}, {5, 1}, {6, 0.5}, {7, 10}, {8, 1}}, 2),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 2}, {5, 1}, {6, 0.5}, {7, 150}, {8, 1}}, 3),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 2}, {5, 1}, {6, 1}}, 4),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 2}, {5, 1}, {6, 1}}, 5),
        column_of(TYPE_CONDUCTION, {{1, 70}, {3, 400}, {9, 2}, {10, 1}, {11, 0.5}}),
        column_of(TYPE_CONDUCTION, {{1, 70}, {3, 400}, {9, 1}, {10, 3}, {11, 0.2}}),
        column_of(TYPE_CONDUCTION, {{1, 50}, {3, 400}, {9, 4}, {10, 0.3}, {11, 1}}),
        column_of(TYPE_RADIATION, {{1, 70}, {3, 400}, {4, 2}, {12, 0.9}}),
        column_of(TYPE_RADIATION, {{1, 70}, {3, 400}, {4, 1}, {12, 0.1}}),
        column_of(TYPE_RADIATION, {{1, 30}, {3, 400}, {4, 3}, {12, 0.5}}),
        column_of(TYPE_RADIATION, {{1, 70}, {3, 400}, {4, 0.5}, {12, 0.95}}),
        column_of(TYPE_CONVECTION, {{1, 70}, {3, 400}, {4, 4}, {5, 1}, {6, 3}}, 0),
        column_of(TYPE_CONDUCTION, {{1, 70}, {3, 400}, {9, 0.5}, {10, 0.5}, {11, 0.1}}),
    });
    run(state, p);
}
BENCHMARK(BM_HeatupFullWorksheet)->Unit(benchmark::kMicrosecond);

}  // namespace
