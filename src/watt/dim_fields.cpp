#include "watt/dim_fields.h"

#include <algorithm>
#include <cstring>

#include "tool/getstrs.h"
#include "watt/typed.h"
#include "watt/units.h"

namespace watt {

dim_field offered_dim(char code, float v) {
    dim_field d;
    d.code = code;
    d.value = v;
    convert_back(code, v, d.f.text);
    // getstring hands an untouched field back cut to its width.
    size_t n = strnlen(d.f.text, value_field::LEN);
    std::memcpy(d.offered, d.f.text, n);
    d.offered[n] = '\0';
    return d;
}

dim_field empty_dim(char code) {
    dim_field d;
    d.code = code;
    return d;
}

int edit_dims(int x, int y, std::span<dim_field> d) {
    char* fields[MAX_DIMS];
    int lens[MAX_DIMS];
    size_t n = std::min(d.size(), MAX_DIMS);
    for (size_t i = 0; i < n; ++i) {
        fields[i] = d[i].f.text;
        lens[i] = value_field::LEN;
    }
    return tool::getstrs(x, y, static_cast<int>(n), fields, lens);
}

bool read_dims(std::span<const dim_field> d, float* out) {
    float v[MAX_DIMS];
    size_t n = std::min(d.size(), MAX_DIMS);
    for (size_t i = 0; i < n; ++i) {
        v[i] = d[i].value;
        bool changed = std::strcmp(d[i].f.text, d[i].offered) != 0;
        if (changed && !typed_number(d[i].code, d[i].f.text, v[i])) return false;
    }
    std::copy(v, v + n, out);
    return true;
}

}  // namespace watt
