// The mass row and its calculator: density (typed or looked up) times a
// typed or computed volume. getmass returns the key that ended the entry.
#pragma once
#include <cstdint>

namespace watt {

// The column the mass calculator works on, for massextra.
extern int16_t curcol;

int getmass(int row, int col);

// Steps of the mass calculator.
void density_table(int col);
void block_volume(int col);
void cylinder_volume(int col);
int massshow(int i);
int massextra(int i);

}  // namespace watt
