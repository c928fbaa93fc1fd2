#include "rtd/rtdpage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tool/fixed.h"
#include "tool/temperature.h"

namespace rtd {

namespace {

constexpr char BLANK_CELL[] = "                ";  // 16 blanks
constexpr char GAP[] = "    ";

}  // namespace

Cell pair_value(double lvalue, settings& set, const table& tb, double* right) {
    if (set.type == 0) {
        double tc = set.unit == 'C' ? lvalue : tool::fahrenheit_to_celsius(lvalue);
        *right = set.rtd_resistance(tc, tb.tcr, set.coeff, tb.r0);
        if (*right > PAGE_OHMS_MAX) {
            set.max = static_cast<int16_t>(std::trunc(lvalue));
            return Cell::past_limit;
        }
        return *right < 0 || !std::isfinite(*right) ? Cell::blank : Cell::value;
    }
    *right = set.rtd_temperature(lvalue, tb.tcr, set.coeff, tb.r0);
    if (lvalue > PAGE_OHMS_MAX) {
        set.max = static_cast<int16_t>(std::trunc(lvalue));
        return Cell::past_limit;
    }
    if (*right < -273.0 || !std::isfinite(*right)) return Cell::blank;
    if (set.unit == 'F') *right = tool::celsius_to_fahrenheit(*right);
    return Cell::value;
}

void print_pair(double lvalue, tool::Output& out, settings& set, const table& tb) {
    double right = 0;
    const Cell cell = pair_value(lvalue, set, tb, &right);
    put_pair(out, lvalue, cell, right);
}

void put_pair(tool::Output& out, double lvalue, Cell cell, double right) {
    // "%7.1f %8.3f". A value too wide for its cell (a custom curve solved
    // far outside its range) is left blank like one the equations refuse:
    // the page's columns never shift.
    constexpr size_t CELL = sizeof BLANK_CELL - 1;
    char text[CELL + 2];
    size_t n = cell == Cell::value ? tool::format_fixed(text, sizeof text, lvalue, 1, 7) : 0;
    if (n > 0 && n < CELL) {
        text[n++] = ' ';
        size_t m = tool::format_fixed(text + n, sizeof text - n, right, 3, 8);
        n = m > 0 ? n + m : 0;
    }
    if (n == CELL)
        out.put(std::string_view(text, n));
    else
        out.put(BLANK_CELL);
}

int page_values(int charcols, int blocks) { return (charcols + 2) / 20 * blocks * 10; }

float page_base(float first, float incr) {
    // In doubles, not longs: a curve gone wild can put the first value of a
    // resistance table far beyond any integer.
    const float steps = first / incr;
    const double x1 = std::round(steps);  // halves away from zero
    double x2 = std::fabs(std::fmod(x1, 10.0));
    if (first < 0) x2 = std::fmod(10 - x2, 10.0);
    return static_cast<float>(x1 - x2) * incr;
}

void print_page(tool::Output& out, settings& set, const table& tb, float* first, float* last, int known,
                int charcols, int blocks, bool gap_after_last) {
    const int ncols = (charcols + 2) / 20;
    const int n = page_values(charcols, blocks);
    const float incr = set.incr;
    if (known == 1) *first = *last - static_cast<float>(n - 1) * incr;

    const float base = page_base(*first, incr);
    *last = base + static_cast<float>(n - 1) * incr;

    for (int b = 0; b < blocks; ++b) {
        for (int l = 0; l < 10; ++l) {
            for (int c = 0; c < ncols; ++c) {
                float v = base + static_cast<float>(c * blocks * 10 + b * 10 + l) * incr;
                if (v < *first - 0.001 || v > *last + 0.001 || v < set.min || v > set.max)
                    out.put(BLANK_CELL);
                else
                    print_pair(v, out, set, tb);
                out.put(c < ncols - 1 ? GAP : "\n");
            }
        }
        if (b < blocks - 1 || gap_after_last) out.put("\n");
    }
}

}  // namespace rtd
