#include "watt/entry.h"

#include "tool/kbd.h"
#include "watt/column.h"

namespace watt {

namespace {

// A row the column does not use: wait for one key and hand it back.
int wait_one_key(int, int) { return tool::KbdGetC(); }

}  // namespace

int get_conv(int row, int c) { return wait_one_key(row, c); }
int get_conduc(int row, int c) { return wait_one_key(row, c); }
int get_rad(int row, int c) { return wait_one_key(row, c); }
int get_process(int row, int c) { return wait_one_key(row, c); }
int get_warmup(int row, int c) { return wait_one_key(row, c); }

entry_fn entry_handler(int type) {
    switch (type) {
    case TYPE_CONVECTION: return get_conv;
    case TYPE_CONDUCTION: return get_conduc;
    case TYPE_RADIATION: return get_rad;
    case TYPE_PROCESS: return get_process;
    case TYPE_WARMUP: return get_warmup;
    default: return wait_one_key;
    }
}

}  // namespace watt
