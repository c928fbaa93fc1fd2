// Cost of one equation call per family and direction, and of a whole
// -200 … 850 °C table at 0.1 °C through the bound pair.
#include <benchmark/benchmark.h>

#include "rtd/calc.h"

namespace {

using namespace rtd;

// Holds what assign_equation picks for a type and tcr: the two directions of the equation and the
// set that must be handed back to either on each call. Choosing happens once in the constructor,
// so it stays out of the timed loops.
struct Binding {
    const void* set = nullptr;
    fnptr temp = nullptr;
    fnptr res = nullptr;
    Binding(int16_t type, double tcr) { assign_equation(type, tcr, &set, &temp, &res); }
};

// Arguments sweep the family's range so branches and segments all take part.
void resistance(benchmark::State& state, int16_t type, double tcr, double lo, double hi) {
    Binding b(type, tcr);
    // For -200 to 850 the step is about 1.05 °C. x goes back to lo once it passes hi, so no call
    // gets an argument above the range.
    const double step = (hi - lo) / 997.0;
    double x = lo;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.res(x, tcr, b.set, 100.0));
        x += step;
        if (x > hi) x = lo;
    }
}

// Takes its range in temperature, like resistance(), and turns the ends into resistances with the
// forward equation before timing starts. The sweep relies on resistance rising with temperature,
// so that r_hi is above r_lo.
void temperature(benchmark::State& state, int16_t type, double tcr, double lo, double hi) {
    Binding b(type, tcr);
    const double r_lo = b.res(lo, tcr, b.set, 100.0), r_hi = b.res(hi, tcr, b.set, 100.0);
    const double step = (r_hi - r_lo) / 997.0;
    double r = r_lo;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.temp(r, tcr, b.set, 100.0));
        r += step;
        if (r > r_hi) r = r_lo;
    }
}

// The last two arguments are the ends of the range in °C for both directions. The type and tcr
// together choose the equation, so one type can appear with several tcr values.
BENCHMARK_CAPTURE(resistance, RtdPlatinumCvd, TYPE_PT, 0.00385, -200.0, 850.0);
BENCHMARK_CAPTURE(temperature, RtdPlatinumCvd, TYPE_PT, 0.00385, -200.0, 850.0);
BENCHMARK_CAPTURE(resistance, RtdIts90, TYPE_ITS, 0.0, -259.0, 960.0);
BENCHMARK_CAPTURE(temperature, RtdIts90, TYPE_ITS, 0.0, -259.0, 960.0);
BENCHMARK_CAPTURE(resistance, RtdIts90Custom, TYPE_ITS_CUSTOM, 0.0, -259.0, 960.0);
BENCHMARK_CAPTURE(temperature, RtdIts90Custom, TYPE_ITS_CUSTOM, 0.0, -259.0, 960.0);
BENCHMARK_CAPTURE(resistance, RtdCopper, TYPE_CU, 0.00427, -100.0, 260.0);
BENCHMARK_CAPTURE(temperature, RtdCopper, TYPE_CU, 0.00427, -100.0, 260.0);
BENCHMARK_CAPTURE(resistance, RtdNickelIron518, TYPE_NIFE, 0.00518, -100.0, 205.0);
BENCHMARK_CAPTURE(temperature, RtdNickelIron518, TYPE_NIFE, 0.00518, -100.0, 205.0);
BENCHMARK_CAPTURE(resistance, RtdNickelIron527, TYPE_NIFE, 0.00527, -100.0, 205.0);
BENCHMARK_CAPTURE(temperature, RtdNickelIron527, TYPE_NIFE, 0.00527, -100.0, 205.0);
BENCHMARK_CAPTURE(resistance, RtdHoneywell, TYPE_H, 0.00262, -100.0, 205.0);
BENCHMARK_CAPTURE(temperature, RtdHoneywell, TYPE_H, 0.00262, -100.0, 205.0);
BENCHMARK_CAPTURE(resistance, RtdNickelDin, TYPE_NI, 0.00618, -60.0, 180.0);
BENCHMARK_CAPTURE(temperature, RtdNickelDin, TYPE_NI, 0.00618, -60.0, 180.0);
BENCHMARK_CAPTURE(resistance, RtdNickel672, TYPE_NI, 0.00672, -80.0, 260.0);
BENCHMARK_CAPTURE(temperature, RtdNickel672, TYPE_NI, 0.00672, -80.0, 260.0);

// A whole table, each way: 10,501 values.
void BM_RtdWholeTable(benchmark::State& state) {
    // Arg 0 times temperature to resistance, Arg 1 the reverse.
    const bool by_resistance = state.range(0) != 0;
    Binding b(TYPE_PT, 0.00385);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i <= 10500; ++i) {
            double temp = -200.0 + 0.1 * i;
            // The resistances are evenly spaced, from 18.52 to 18.52 + 0.03542 * 10500 = 390.43
            // ohms. They span about the same range as the temperatures but are not the table's own
            // values.
            sum += by_resistance ? b.temp(18.52 + 0.03542 * i, 0.00385, b.set, 100.0)
                                 : b.res(temp, 0.00385, b.set, 100.0);
        }
        // Using the sum keeps the compiler from dropping the calls that feed it.
        benchmark::DoNotOptimize(sum);
    }
    // The loop includes both ends, hence 10501 items a pass and not 10500.
    state.SetItemsProcessed(state.iterations() * 10501);
}
BENCHMARK(BM_RtdWholeTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RtdWholeTableIts90(benchmark::State& state) {
    Binding b(TYPE_ITS, 0.0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i <= 10500; ++i) sum += b.res(-200.0 + 0.1 * i, 0.0, b.set, 25.5);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10501);
}
BENCHMARK(BM_RtdWholeTableIts90)->Unit(benchmark::kMicrosecond);

}  // namespace
