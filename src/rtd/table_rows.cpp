#include "rtd/table_rows.h"

#include "platform/video.h"
#include "rtd/catalogue.h"

namespace rtd {

std::vector<float> single_column_values() {
    // The screen's pages from min, PgDn after PgDn, and the cells print_page
    // fills on each: a page's base plus a multiple of the step, which a
    // running sum of steps would drift from.
    const float incr = curset.incr;
    const float min = curset.min, max = curset.max;
    const int n = page_values(platform::SCREEN_COLS, SCREEN_BLOCKS);
    std::vector<float> rows;
    float first = min;
    for (;;) {
        const float base = page_base(first, incr);
        const float last = base + static_cast<float>(n - 1) * incr;
        for (int k = 0; k < n; ++k) {
            const float v = base + static_cast<float>(k) * incr;
            if (!(v < first - 0.001 || v > last + 0.001 || v < min || v > max)) rows.push_back(v);
        }
        if (!(last < max - 0.0001f)) break;
        first = last + incr;
    }
    return rows;
}

TableRows walk_rows(const tool::Output& out, const std::function<void(float, Cell, double)>& row) {
    const table& tb = table_list[t];
    TableRows rows;
    for (float v : single_column_values()) {
        if (out.ended()) break;
        double right = 0;
        const Cell cell = pair_value(v, curset, tb, &right);
        if (cell == Cell::past_limit) {
            rows.cut = v;
            break;
        }
        if (cell == Cell::blank) rows.blank.push_back(v);
        row(v, cell, right);
    }
    return rows;
}

}  // namespace rtd
