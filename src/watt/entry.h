// The entry handlers, one per column type: each works on one row of one
// column and returns the key that ended the entry.
#pragma once

namespace watt {

int get_conv(int row, int c);
int get_conduc(int row, int c);
int get_rad(int row, int c);
int get_process(int row, int c);
int get_warmup(int row, int c);

// The handler of a column type; null for an unknown type.
using entry_fn = int (*)(int row, int c);
entry_fn entry_handler(int type);

}  // namespace watt
