// The look-up rows of the worksheet: the mass calculator (density times a
// typed or computed volume) and the four material-property rows with their
// pick lists. Each row routine returns the key that ended the entry.
#pragma once
#include <cstdint>

namespace watt {

// The column the mass calculator works on, for massextra.
extern int16_t curcol;

int getmass(int row, int col);
int getspheat(int row, int col);
int get_conductivity(int row, int col);
int get_emissivity(int row, int col);
int get_latht(int row, int col);

// Steps of the mass calculator.
void density_table(int col);
void block_volume(int col);
void cylinder_volume(int col);
int massshow(int i);
int massextra(int i);

}  // namespace watt
