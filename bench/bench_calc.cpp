// What recalculating a full worksheet costs.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

#include "watt/calc.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/totals.h"

namespace {

void fill(int i, int16_t type, std::initializer_list<std::pair<int, double>> rows, int16_t config = 0) {
    watt::col& c = watt::column[i];
    c.type = type;
    c.autocalc = 1;
    c.config = config;
    for (int r = 1; r < watt::NROWS; ++r) c.vars[r] = watt::type_uses_row(type, r) ? watt::BLANK : watt::NOT_USED;
    for (auto [r, v] : rows) c.vars[r] = v;
}

// Twenty columns, four of each type, every one with all its inputs; the
// convection columns take each regime.
void full_worksheet() {
    watt::reset_program();
    watt::initvar();
    watt::ncol = watt::MAXCOL;
    for (int n = 0; n < 4; ++n) {
        const double d = n * 10;
        const int i = n * 5;
        fill(i, watt::TYPE_WARMUP, {{1, 70}, {2, 70}, {3, 270}, {13, 10 + d}, {14, 0.2}, {16, 0.5 + n}});
        fill(i + 1, watt::TYPE_CONVECTION,
             {{1, 70}, {3, 270}, {4, 1 + d}, {5, 1}, {6, n < 2 ? 0.5 : 2.0}, {7, n % 2 ? 10.0 : 150.0}, {8, 1}},
             static_cast<int16_t>(n));
        fill(i + 2, watt::TYPE_CONDUCTION, {{1, 70}, {3, 270}, {9, 2}, {10, 1 + d}, {11, 0.5}});
        fill(i + 3, watt::TYPE_RADIATION, {{1, 70}, {3, 270}, {4, 1 + d}, {12, 0.9}});
        fill(i + 4, watt::TYPE_PROCESS, {{2, 70}, {3, 270}, {13, 10}, {14, 0.2}, {15, 50 + d}, {16, 1}});
    }
}

void BM_RecalcAll(benchmark::State& state) {
    full_worksheet();
    for (auto _ : state) {
        watt::recalc_all();
        watt::update_totals();
        benchmark::DoNotOptimize(watt::totalheat);
    }
    int heated = 0;
    for (int i = 0; i < watt::ncol; ++i) heated += watt::column[i].vars[watt::ROW_HEAT] > 0;
    state.counters["heated"] = heated;
}
BENCHMARK(BM_RecalcAll)->Unit(benchmark::kMicrosecond);

}  // namespace
