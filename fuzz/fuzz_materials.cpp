// The material readers on arbitrary WATT1.DAT and WATT2.DAT text: they never
// fault, keep within their tables, and every entry has a name the pick
// lists can draw and a finite value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input_file.h"
#include "platform/console.h"
#include "watt/materials.h"

namespace {

void check(const watt::data* table, int n, int limit, int (*show)(int)) {
    if (n < 0 || n > limit) std::abort();
    for (int i = 0; i < n; ++i) {
        if (!table[i].s || std::strlen(table[i].s) > watt::NAME_LEN || !std::isfinite(table[i].x)) std::abort();
        conio::gotoxy(1, 1);
        show(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile file;
    const char* path = file.write(data, size);
    int n1 = watt::read_watt1(path);
    int n2 = watt::read_watt2(path);
    if (n1 >= 0) {
        if (n1 > watt::MAX_MATERIALS) std::abort();
        check(watt::density, watt::ndensity, watt::MAX_MATERIALS, watt::show_density);
        check(watt::spheat, watt::nspheat, watt::MAX_MATERIALS, watt::show_spheat);
        check(watt::conduc, watt::nconduc, watt::MAX_MATERIALS, watt::show_conduc);
        check(watt::fusion, watt::nfusion, watt::MAX_MATERIALS, watt::show_latht);
    }
    if (n2 >= 0) check(watt::emiss, watt::nemiss, watt::MAX_SURFACES, watt::show_emiss);
    watt::reset_tables();
    return 0;
}
