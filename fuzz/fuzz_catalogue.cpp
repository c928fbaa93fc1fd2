// The catalogue reader on arbitrary OHMTABLE.DAT text: it never faults, keeps
// within its limits, and every table it takes has a curve that covers its
// range and a line the chooser can draw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input_file.h"
#include "platform/console.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "tool/temperature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputFile file;
    int n = rtd::read_tables(file.write(data, size));
    if (n < 0) return 0;
    if (n > rtd::MAX_TABLES || n != rtd::ntables || rtd::cust != n + 1) std::abort();
    if (std::strlen(rtd::catalogue_note) >= sizeof rtd::catalogue_note) std::abort();
    for (int i = 0; i < n; ++i) {
        const rtd::table& tb = rtd::table_list[i];
        if (std::strlen(tb.code) > rtd::CODE_MAX || !tb.desc || std::strlen(tb.desc) > rtd::DESC_MAX) std::abort();
        if (tb.min >= tb.max) std::abort();
        const void* coeffs = nullptr;
        rtd::fnptr temperature = nullptr, resistance = nullptr;
        rtd::assign_equation(rtd::table_type_of(tb.code, 0), tb.tcr, &coeffs, &temperature, &resistance);
        if (!resistance || !temperature) std::abort();
        for (int16_t f : {tb.min, tb.max}) {
            double r = resistance(tool::fahrenheit_to_celsius(f), tb.tcr, coeffs, tb.r0);
            if (!(r >= 0.0) || !std::isfinite(r)) std::abort();
        }
        conio::gotoxy(1, 1);
        rtd::show_table(i);
    }
    return 0;
}
