// Dimension fields of the shape and volume calculators. Each field offers a
// value the column remembers, shown in the display unit; only a text the user
// changed is read back, so confirming an offered text (rounded for show, or
// "OVERFLOW") keeps the remembered value exact.
#pragma once
#include <cstddef>
#include <span>

#include "watt/cell_field.h"

namespace watt {

constexpr size_t MAX_DIMS = 3;  // the most fields a calculator asks for

// π as the area and volume calculators take it, to five decimals.
constexpr double PI = 3.14159;

struct dim_field {
    char code = 'd';   // unit kind of the value
    float value = 0;   // what was offered, in the stored unit
    value_field f;     // the field as edited
    char offered[value_field::LEN + 1] = {};  // its text as offered, cut to the field
};

// A field offering v, or starting empty (an empty field left empty gives 0).
dim_field offered_dim(char code, float v);
dim_field empty_dim(char code);

// Runs getstrs over the fields (at most MAX_DIMS), the first at (x, y), each 10 characters wide;
// returns the key that ended the form.
int edit_dims(int x, int y, std::span<dim_field> d);

// The fields' values into out, in order. A typed value that is refused shows
// its error window; then false, and out is left alone.
bool read_dims(std::span<const dim_field> d, float* out);

}  // namespace watt
