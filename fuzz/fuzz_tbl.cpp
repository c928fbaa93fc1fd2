// The table-file reader on arbitrary bytes: it never faults; whatever it
// accepts writes back to bytes it accepts again unchanged, and the table it
// makes current fills a screen page of whole, finite cells.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "rtd/catalogue.h"
#include "rtd/program.h"
#include "rtd/rtdpage.h"
#include "rtd/tbl_file.h"
#include "tool/output.h"

namespace {

constexpr size_t CELL = 16, GAP = 4, COLS = 4;

// A cell as the page writes it: blanks, or a left value and the value beside it.
bool sound_cell(const std::string& cell) {
    if (cell == std::string(CELL, ' ')) return true;
    double left, right;
    char tail;
    if (std::sscanf(cell.c_str(), "%lf %lf%c", &left, &right, &tail) != 2) return false;
    return std::isfinite(left) && std::isfinite(right);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rtd::reset_program();
    if (!rtd::load_catalogue().empty()) std::abort();  // the catalogue beside the fuzzer
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rtd::tbl_contents c = rtd::live_tbl();
    int slot = -1;
    if (rtd::place_tbl(bytes, c, slot) != rtd::tbl_fault::ok) return 0;
    const std::string again = rtd::encode_tbl(c);
    rtd::tbl_contents d = rtd::live_tbl();
    if (!rtd::decode_tbl(again, d) || rtd::encode_tbl(d) != again) std::abort();

    // What was read is used: the first page of its table, as the screen has it.
    rtd::commit_tbl(c, slot);
    rtd::set_min_max();
    float first = rtd::convert_to_unit(rtd::curset.r.from), last = first;
    tool::TextOutput out;
    rtd::print_page(out, rtd::curset, rtd::table_list[rtd::t], &first, &last, 0, 80, rtd::SCREEN_BLOCKS);
    std::istringstream lines(out.text);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;  // between blocks
        ++rows;
        if (line.size() != COLS * CELL + (COLS - 1) * GAP) std::abort();
        for (size_t k = 0; k < COLS; ++k)
            if (!sound_cell(line.substr(k * (CELL + GAP), CELL))) std::abort();
    }
    if (rows != 10 * rtd::SCREEN_BLOCKS) std::abort();
    return 0;
}
