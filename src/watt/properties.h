// The four material-property rows: a typed value, or F1 for a pick list.
// Each takes the cursor's row and column and returns the key that ended the
// entry.
#pragma once

namespace watt {

int getspheat(int row, int col);
int get_conductivity(int row, int col);
int get_emissivity(int row, int col);
int get_latht(int row, int col);

}  // namespace watt
