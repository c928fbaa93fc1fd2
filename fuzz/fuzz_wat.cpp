// The worksheet reader on arbitrary bytes: it never faults; whatever it
// accepts writes back to bytes it accepts again unchanged, recalculates to
// sound heats and totals, prints within its page width, and gives finite
// heater figures and a heat-up curve of finite temperatures.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "tool/output.h"
#include "watt/calc.h"
#include "watt/column.h"
#include "watt/heater.h"
#include "watt/heatup.h"
#include "watt/program.h"
#include "watt/report.h"
#include "watt/wat_file.h"

namespace {

// A heat the worksheet can hold: empty, or a finite watt figure.
bool sound(double heat) { return heat == watt::BLANK || std::isfinite(heat); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    watt::reset_program();
    watt::wat_contents c = watt::live_wat();
    if (!watt::decode_wat(bytes, c)) return 0;
    const std::string again = watt::encode_wat(c);
    watt::wat_contents d{};
    if (!watt::decode_wat(again, d) || watt::encode_wat(d) != again) std::abort();

    // What was read is used: every column recalculated, then printed.
    watt::commit_wat(c);
    const bool summed = watt::recalc_all();
    for (int k = 0; k < watt::ncol; ++k) {
        const watt::col& col = watt::column[k];
        const double heat = col.vars[watt::ROW_HEAT];
        if (!sound(heat)) std::abort();
        // A computed heat flowing into the device stays empty, but for
        // convection, whose sign the worksheet keeps (the totals skip it).
        if (col.autocalc && col.type != watt::TYPE_CONVECTION && heat != watt::BLANK && heat < 0) std::abort();
    }
    // Totals are summed afresh once a column stored a heat; until then they
    // are the file's own.
    if (summed && std::isfinite(watt::ssheat) && std::isfinite(watt::wuheat) &&
        watt::totalheat != (watt::ssheat > watt::wuheat ? watt::ssheat : watt::wuheat))
        std::abort();
    tool::TextOutput out;
    watt::print_to_output(out);
    if (out.text.empty()) std::abort();

    // The figures are numbers wherever the rating is (a total near the
    // largest double has none with a margin on it).
    if (std::isfinite(watt::totalheat)) {
        const watt::heater_figures f = watt::heater_figures_for(watt::totalheat, watt::heater, {100, 1000});
        if (std::fabs(watt::totalheat) < 1e300 && !std::isfinite(f.rating)) std::abort();
        if (std::isfinite(f.rating) && (!std::isfinite(f.line_current) || !std::isfinite(f.element_ohms)))
            std::abort();
    }
    if (std::optional<watt::heatup_problem> p = watt::heatup_problem_of(watt::column, watt::ncol, watt::wuheat)) {
        const watt::heatup_curve curve = watt::heatup(*p, {.samples = 50});
        if (curve.samples.size() != 50 || !(curve.span > 0) || !std::isfinite(curve.span)) std::abort();
        for (const watt::heatup_sample& x : curve.samples)
            if (!std::isfinite(x.linear) || !std::isfinite(x.columns)) std::abort();
        for (const watt::heatup_outcome* o : {&curve.linear, &curve.columns})
            if (o->time_to_final && !(*o->time_to_final >= 0)) std::abort();
    }
    return 0;
}
