// The shape calculators behind F1 on the area, configuration-factor and
// characteristic-length rows. Each takes the cursor's row and column and
// returns the key that ended the entry.
#pragma once

namespace watt {

// Surface area of a convection column: its prompt, then getarea.
int getsarea(int row, int col);
// An area row (4 or 11): typed, or calculated from a shape after F1.
int getarea(int row, int col);
// Configuration factor (row 5): only chosen from the table after F1.
int getconfig(int row, int col);
// Characteristic length (row 6): calculated from a shape after F1.
int getcharlen(int row, int col);

// Line painter of the two shape tables: entry 3 is the separator.
int showconfig(int i);

}  // namespace watt
