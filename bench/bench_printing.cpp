// Printing to disk: the whole −200 … 850 °C Pt100 table at 0.1 °C (10,501
// rows) as a single-column and as a printer-layout .RTD file, each timed side
// by side with a bare loop that snprintfs the same rows into the same file
// (target: at most 1.5 times the bare loop); and a 20-column worksheet report
// (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/printer_settings.h"
#include "platform/files.h"
#include "platform/data_files.h"
#include "platform/out_stream.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/table_rules.h"
#include "rtd/program.h"
#include "rtd/screen.h"
#include "rtd/table_print.h"
#include "tool/output.h"
#include "tool/temperature.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/report.h"

namespace {

// The bare loops and ours() write this same path in turn, each replacing the other's output;
// side_by_side removes it at the end.
const std::string FILE_NAME = "/tmp/kavex_bench_print.RTD";

// Selects table P1 and sets the globals that the bare loops and the rtd printers both read, so the
// two sides print the same range and step.
void pt100_table() {
    rtd::reset_program();
    rtd::read_tables(platform::find_data_file("OHMTABLE.DAT").c_str());
    for (int i = 0; i < rtd::ntables; ++i)
        if (std::strcmp(rtd::table_list[i].code, "P1") == 0) rtd::make_current(i);
    rtd::curset.unit = 'C';
    rtd::curset.type = 0;
    rtd::curset.incr = 0.1f;
    // The range is given in °F although the unit is C: -200 * 1.8 + 32 = -328 and 850 * 1.8 + 32 =
    // 1562. set_min_max follows once unit, step and range are in place, and the loops then read
    // curset.min and curset.max.
    rtd::curset.r = {-328, 1562};
    rtd::set_min_max();
}

// Opens the file, lets write fill it and aborts on any failure, so a broken run cannot yield a
// time. out refers to stream and is declared after it, so it is destroyed first; both destructors
// run inside the timed span.
void ours(void (*write)(tool::Output&)) {
    platform::OutStream stream;
    if (!platform::open_disk_file(FILE_NAME, stream)) std::abort();
    tool::StreamOutput out(stream, tool::LineEnd::lf, tool::OutputCharset::utf8, true);
    write(out);
    if (out.status() != platform::OutStatus::ok) std::abort();
}

// The bare loops get their values through the program's own equation, so the ratio compares
// formatting and output rather than different arithmetic.
double cell_resistance(double v) {
    const rtd::table& tb = rtd::table_list[rtd::t];
    return rtd::curset.rtd_resistance(v, tb.tcr, rtd::curset.coeff, tb.r0);
}

void bare_single_column() {
    FILE* f = std::fopen(FILE_NAME.c_str(), "w");
    char line[64];
    std::fprintf(f, "Kavex Table P1\n%s\n", rtd::header_string());
    // From -200 to 850 this is 1050 / 0.1f, which rounds to 10500 in float; the inclusive loop
    // then writes 10,501 rows.
    const int steps = static_cast<int>(static_cast<float>(rtd::curset.max - rtd::curset.min) / rtd::curset.incr);
    for (int i = 0; i <= steps; ++i) {
        // Computed from i rather than by repeated adding, so rounding errors do not build up down
        // the table.
        double v = static_cast<float>(rtd::curset.min) + static_cast<float>(i) * rtd::curset.incr;
        int n = std::snprintf(line, sizeof line, "%7.1f %8.3f\n", v, cell_resistance(v));
        std::fwrite(line, 1, static_cast<size_t>(n), f);
    }
    std::fclose(f);
}

void bare_printer_layout() {
    FILE* f = std::fopen(FILE_NAME.c_str(), "w");
    char cell[64];
    const int cols = 4, blocks = 5;
    // A page holds 4 columns of 5 blocks of 10 lines, 200 values, so each page starts 20 °C after
    // the last. From -200 to 850 that makes 53 pages, the last starting at 840.
    for (float first = rtd::curset.min; first <= rtd::curset.max; first += 200 * rtd::curset.incr) {
        std::fprintf(f, "KAVEX RESISTANCE/TEMPERATURE TABLE\n P1 Platinum:     100 at 0C   0.00385\n\n");
        for (int c = 0; c < cols; ++c) std::fprintf(f, "%20s", rtd::header_string());
        std::fputs("\n\n", f);
        for (int b = 0; b < blocks; ++b) {
            for (int l = 0; l < 10; ++l)
                for (int c = 0; c < cols; ++c) {
                    float v = first + static_cast<float>(c * blocks * 10 + b * 10 + l) * rtd::curset.incr;
                    // Past the end of the range a blank cell of 16 characters, as wide as 7 + 1 +
                    // 8, keeps the lines in shape. On the last page only the first 101 cells have
                    // values.
                    int n = v > rtd::curset.max
                                ? std::snprintf(cell, sizeof cell, "%16s", "")
                                : std::snprintf(cell, sizeof cell, "%7.1f %8.3f", static_cast<double>(v),
                                                cell_resistance(v));
                    std::fwrite(cell, 1, static_cast<size_t>(n), f);
                    std::fputs(c < cols - 1 ? "    " : "\n", f);
                }
            std::fputc('\n', f);
        }
        std::fputc('\f', f);
    }
    std::fclose(f);
}

// Runs bare and ours back to back in every pass, so slow spells of the machine tend to touch both.
// The benchmark's own time covers the two together; the ours_over_bare counter is the figure to
// read.
void side_by_side(benchmark::State& state, void (*bare)(), void (*write)(tool::Output&)) {
    pt100_table();
    using clock = std::chrono::steady_clock;
    clock::duration t_bare{}, t_ours{};
    for (auto _ : state) {
        auto a = clock::now();
        bare();
        auto b = clock::now();
        ours(write);
        auto c = clock::now();
        t_bare += b - a;
        t_ours += c - b;
    }
    state.counters["ours_over_bare"] = static_cast<double>(t_ours.count()) / static_cast<double>(t_bare.count());
    std::remove(FILE_NAME.c_str());
}

void RtdSingleColumnFile(benchmark::State& state) {
    side_by_side(state, bare_single_column, [](tool::Output& out) { rtd::print_single_column(out); });
}
BENCHMARK(RtdSingleColumnFile)->Unit(benchmark::kMillisecond);

void RtdPrinterLayoutFile(benchmark::State& state) {
    side_by_side(state, bare_printer_layout, [](tool::Output& out) { rtd::print_to_output(out); });
}
BENCHMARK(RtdPrinterLayoutFile)->Unit(benchmark::kMillisecond);

void WattReport20Columns(benchmark::State& state) {
    watt::reset_program();
    // Fills the columns from 5 up with repeats of the first five, so column 7 copies column 2. The
    // sources are never overwritten.
    for (int i = 5; i < watt::MAXCOL; ++i) watt::column[i] = watt::column[i % 5];
    watt::ncol = watt::MAXCOL;
    const std::string name = "/tmp/kavex_bench_print.PRT";
    for (auto _ : state) {
        // Opening the file is part of the measured time, as is the stream's destruction at the end
        // of each pass.
        platform::OutStream stream;
        if (!platform::open_disk_file(name, stream)) std::abort();
        tool::StreamOutput out(stream, tool::LineEnd::lf, tool::OutputCharset::utf8, true);
        watt::print_to_output(out);
    }
    std::remove(name.c_str());
}
BENCHMARK(WattReport20Columns)->Unit(benchmark::kMicrosecond);

}  // namespace
