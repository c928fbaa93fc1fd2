// The table program without its screen: the whole −200 … 850 °C Pt100 table
// at 0.1 °C (10,501 rows) as CSV, the command run whole (catalogue read,
// table chosen, file written), side by side with a bare loop that snprintfs
// the same rows into the same file (targets: well under 10 ms of CPU, at
// most 1.5 times the bare loop); the same table as CSV, JSON and text (the
// .RTD layout) beside the floor, a loop computing the same values and
// writing the same bytes with an integer fixed-point formatter into one
// buffer (target: at most 1.5 times the floor); the CSV table with the
// tolerance band and dR/dT added, beside the same table without them
// (target: at most twice its time, for two and a half times its numbers);
// and a one-row table, the
// time from the command to its output (target: under 5 ms, process start
// aside).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ctime>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/out_stream.h"
#include "rtd/batch.h"
#include "rtd/catalogue.h"
#include "rtd/screen.h"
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

// round(v * 10^digits) as a decimal, right-aligned in width; the product in
// long double is exact, so a value just below a half rounds down as printf
// has it.
char* fixed_point(char* p, double v, int digits, int width) {
    static const long double scale[] = {1, 10, 100, 1000};
    long long n = std::llroundl(static_cast<long double>(v) * scale[digits]);
    char tmp[32];
    char* e = tmp + sizeof tmp;
    char* q = e;
    unsigned long long u = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    for (int k = 0; k < digits; ++k, u /= 10) *--q = static_cast<char>('0' + u % 10);
    *--q = '.';
    do *--q = static_cast<char>('0' + u % 10);
    while (u /= 10);
    if (n < 0) *--q = '-';
    for (long pad = width - (e - q); pad > 0; --pad) *p++ = ' ';
    while (q < e) *p++ = *q++;
    return p;
}

enum Kind { csv, json, text };

// The floor: the rows' values computed as the table does, the bytes built in
// one buffer and written at once.
void fixed_floor(Kind kind) {
    const rtd::table& tb = rtd::table_list[rtd::t];
    std::string buf;
    buf.reserve(1 << 20);
    if (kind == csv) buf += "temperature_C,resistance_ohm\n";
    if (kind == json) buf += "[";
    if (kind == text) {
        buf += std::string("Kavex Table ") + tb.code + "\n";
        for (const char* h = rtd::header_string(); *h; ++h) {
            const cp437::Utf8& u = cp437::utf8[static_cast<unsigned char>(*h)];
            buf.append(u.bytes, u.len);
        }
        buf += "\n";
    }
    char line[96];
    bool first = true;
    for (float v : rtd::single_column_values()) {
        double r = rtd::curset.rtd_resistance(v, tb.tcr, rtd::curset.coeff, tb.r0);
        char* p = line;
        if (kind == json) {
            const char* head = first ? "\n{\"temperature_C\":" : ",\n{\"temperature_C\":";
            p = std::copy(head, head + std::strlen(head), p);
        }
        p = fixed_point(p, v, 1, kind == text ? 7 : 0);
        const char* mid = kind == csv ? "," : kind == json ? ",\"resistance_ohm\":" : " ";
        p = std::copy(mid, mid + std::strlen(mid), p);
        p = fixed_point(p, r, 3, kind == text ? 8 : 0);
        if (kind == json) *p++ = '}';
        else *p++ = '\n';
        buf.append(line, p);
        first = false;
    }
    if (kind == json) buf += "\n]\n";
    FILE* f = std::fopen(FILE_NAME.c_str(), "w");
    std::fwrite(buf.data(), 1, buf.size(), f);
    std::fclose(f);
}

std::string file_bytes() {
    std::ifstream f(FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void RtdTableOverFloor(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    std::vector<std::string> args = {"--table", "P1", "--step", "0.1"};
    if (kind != text) args.insert(args.end(), {"--format", kind == csv ? "csv" : "json"});
    ours(args);
    const std::string want = file_bytes();
    fixed_floor(kind);
    const std::string got = file_bytes();
    if (got != want) {
        size_t at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
        std::fprintf(stderr, "floor differs at %zu: %s\nours: %s\n", at, got.substr(at > 20 ? at - 20 : 0, 60).c_str(),
                     want.substr(at > 20 ? at - 20 : 0, 60).c_str());
        return state.SkipWithError("the floor writes other bytes");
    }
    using clock = std::chrono::steady_clock;
    clock::duration t_floor{}, t_ours{};
    for (auto _ : state) {
        auto a = clock::now();
        fixed_floor(kind);
        auto b = clock::now();
        ours(args);
        t_floor += b - a;
        t_ours += clock::now() - b;
    }
    state.counters["ours_over_floor"] = static_cast<double>(t_ours.count()) / static_cast<double>(t_floor.count());
    state.counters["bytes"] = static_cast<double>(want.size());
    std::remove(FILE_NAME.c_str());
}
BENCHMARK(RtdTableOverFloor)->Arg(csv)->Arg(json)->Arg(text)->Unit(benchmark::kMillisecond);

void RtdTableWithClassColumns(benchmark::State& state) {
    std::vector<std::string> more = FULL_CSV;
    more.insert(more.end(), {"--tolerance", "A", "--sensitivity"});
    std::ostringstream err;
    using clock = std::chrono::steady_clock;
    clock::duration t_plain{}, t_more{};
    for (auto _ : state) {
        auto a = clock::now();
        ours(FULL_CSV);
        auto b = clock::now();
        {
            platform::OutStream out;
            if (!platform::open_disk_file(FILE_NAME, out)) std::abort();
            std::istringstream in;
            // Rows outside class A's range are counted on err: status 0 all the same.
            if (rtd::batch_main(more, out, err, in) != 0) std::abort();
        }
        t_plain += b - a;
        t_more += clock::now() - b;
    }
    state.counters["with_columns_over_plain"] =
        static_cast<double>(t_more.count()) / static_cast<double>(t_plain.count());
    std::remove(FILE_NAME.c_str());
}
BENCHMARK(RtdTableWithClassColumns)->Unit(benchmark::kMillisecond);

void RtdBatchFirstByte(benchmark::State& state) {
    for (auto _ : state) ours({"--table", "P1", "--temperature", "100"});
    std::remove(FILE_NAME.c_str());
}
BENCHMARK(RtdBatchFirstByte)->Unit(benchmark::kMillisecond);

}  // namespace
