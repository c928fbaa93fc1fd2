// The body of one page of a resistance/temperature table, for the screen,
// the printer and the disk file alike.
#pragma once
#include <cstdio>

#include "rtd/catalogue.h"

namespace rtd {

// The stream that stands for the screen: text goes out through the console
// at the cursor in the current attribute.
inline FILE* const SCREEN = nullptr;

void print_page(FILE* stream, settings& set, const table& tb, float* first, float* last, int known, int charcols,
                int blocks);
void print_pair(double lvalue, FILE* stream, settings& set, const table& tb);
void print1(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace rtd
