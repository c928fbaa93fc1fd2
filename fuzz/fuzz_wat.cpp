// The worksheet reader on arbitrary bytes: it never faults; whatever it
// accepts writes back to bytes it accepts again unchanged, recalculates to
// sound heats and totals, and prints within its page width.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tool/output.h"
#include "watt/calc.h"
#include "watt/column.h"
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
    return 0;
}
