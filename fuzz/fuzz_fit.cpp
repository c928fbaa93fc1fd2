// Calibration points from arbitrary text, fitted by each model and bound as
// the custom table: nothing faults; an accepted fit has finite coefficients
// and residuals, one a point; a bound fit fills a page of the table.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rtd/batch_fit.h"
#include "rtd/catalogue.h"
#include "rtd/current_table.h"
#include "rtd/fit.h"
#include "rtd/program.h"
#include "rtd/rtdpage.h"
#include "rtd/table_rules.h"
#include "tool/output.h"

namespace {

void expect_finite(double v) {
    if (!std::isfinite(v)) std::abort();
}

void expect_sound(const std::vector<rtd::fit_residual>& res, size_t n, double max_c) {
    if (res.size() != n) std::abort();
    double largest = 0.0;
    for (const rtd::fit_residual& r : res) {
        expect_finite(r.ohm);
        expect_finite(r.c);
        largest = std::fmax(largest, std::fabs(r.c));
    }
    if (!(max_c >= 0.0) || std::fabs(max_c - largest) > 1e-12 * std::fmax(1.0, largest)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    rtd::reset_program();
    if (!rtd::load_catalogue().empty()) std::abort();  // the catalogue beside the fuzzer
    const rtd::fit_model models[] = {rtd::fit_model::cvd, rtd::fit_model::its90_4, rtd::fit_model::its90_7,
                                     rtd::fit_model::its90_8};
    const rtd::fit_model model = models[data[0] & 3];
    const char unit = (data[0] & 4) ? 'F' : 'C';
    const double r_tpw = (data[0] & 8) && model != rtd::fit_model::cvd ? 25.5 : 0.0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<rtd::fit_point> pts;
    if (!rtd::parse_fit_points(text, unit, pts).empty()) return 0;
    rtd::fit_result f;
    if (!rtd::fit_points(model, pts, r_tpw, f).empty()) return 0;
    if (f.model == rtd::fit_model::cvd) {
        for (double v : {f.cvd.r0, f.cvd.k.a, f.cvd.k.b, f.cvd.k.c, f.cvd.std_residual_c}) expect_finite(v);
        expect_sound(f.cvd.points, pts.size(), f.cvd.max_residual_c);
    } else {
        for (double v : {f.its.r_tpw, f.its.coef[0], f.its.coef[1], f.its.coef[2], f.its.std_residual_c})
            expect_finite(v);
        expect_sound(f.its.points, pts.size(), f.its.max_residual_c);
    }
    tool::TextOutput report;
    rtd::write_fit(report, f, std::nullopt);
    if (report.text.empty()) std::abort();

    // Bound, the curve is the table the pages show.
    if (!rtd::use_fit(f).empty()) return 0;
    rtd::set_min_max();
    float first = rtd::convert_to_unit(rtd::curset.r.from), last = first;
    tool::TextOutput page;
    rtd::print_page(page, rtd::curset, rtd::table_list[rtd::t], &first, &last, 0, 80, rtd::SCREEN_BLOCKS);
    if (page.text.empty()) std::abort();
    return 0;
}
