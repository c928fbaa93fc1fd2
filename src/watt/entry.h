// The entry handlers, one per column type: each works on one row of one
// column and returns the key that ended the entry.
#pragma once

namespace watt {

int get_conv(int row, int c);
int get_conduc(int row, int c);
int get_rad(int row, int c);
int get_process(int row, int c);
int get_warmup(int row, int c);

// The handler of a column type.
using entry_fn = int (*)(int row, int c);
entry_fn entry_handler(int type);

// Entry routines shared by the handlers.
int gettemp(int row, int col);
int getamb(int row, int col);
int getinit(int row, int col);
int gettf(int row, int col);
int getheat(int row, int col, const char* description);
int getlabel(int row, int col);
int get_time(int row, int col);
int getairvel(int row, int col);
int getairlen(int row, int col);
int getpathlen(int row, int col);
void check_zero(int row, int col);
int check_temps(int row, int col);

}  // namespace watt
