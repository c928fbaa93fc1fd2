#include "watt/column.h"

#include <initializer_list>

#include "watt/units.h"

namespace watt {

worksheet sheet = start_worksheet();
col (&column)[MAXCOL] = sheet.column;
int16_t& ncol = sheet.ncol;
int16_t& firstcol = sheet.firstcol;
int16_t& lastshape = sheet.lastshape;
int16_t& lastshape1 = sheet.lastshape1;
int16_t& lastconfig = sheet.lastconfig;
double& ssheat = sheet.ssheat;
double& wuheat = sheet.wuheat;
double& totalheat = sheet.totalheat;
int16_t change = 0;
int16_t anychange = 0;

namespace {

constexpr uint32_t rows(std::initializer_list<int> list) {
    uint32_t m = 0;
    for (int r : list) m |= 1u << r;
    return m;
}

// Rows 1..17 used by each type, indexed by type 1..5.
constexpr uint32_t USED_ROWS[6] = {
    0,
    rows({1, 3, 4, 5, 6, 7, 8, 17}),        // convection
    rows({1, 3, 9, 10, 11, 17}),            // conduction
    rows({1, 3, 4, 12, 17}),                // radiation
    rows({2, 3, 13, 14, 15, 16, 17}),       // process
    rows({1, 2, 3, 13, 14, 16, 17}),        // warmup
};

}  // namespace

bool type_uses_row(int type, int row) {
    if (type < 1 || type > 5 || row < 1 || row >= NROWS) return false;
    return (USED_ROWS[type] >> row) & 1u;
}

const char* type_title(int type) {
    switch (type) {
    case TYPE_CONVECTION: return "Convection";
    case TYPE_CONDUCTION: return "Conduction";
    case TYPE_RADIATION: return "Radiation ";
    case TYPE_PROCESS: return " Process  ";
    case TYPE_WARMUP: return "  Warmup  ";
    default: return "          ";
    }
}

worksheet start_worksheet() {
    worksheet w{};
    for (col& c : w.column) {
        c.vars[0] = 0;
        for (int r = 1; r < NROWS; ++r) c.vars[r] = NOT_USED;
    }
    const int16_t order[5] = {TYPE_WARMUP, TYPE_CONVECTION, TYPE_CONDUCTION, TYPE_RADIATION, TYPE_PROCESS};
    for (int i = 0; i < 5; ++i) {
        col& c = w.column[i];
        c.type = order[i];
        c.autocalc = 1;
        for (int r = 1; r < NROWS; ++r)
            if (type_uses_row(c.type, r)) c.vars[r] = BLANK;
    }
    w.column[0].index1 = 1;  // warmup
    w.column[0].index2 = 1;
    w.column[2].index1 = 1;  // conduction
    w.column[3].index1 = 0;  // radiation
    w.column[4].index1 = 1;  // process
    w.column[4].index2 = 1;
    w.column[4].index3 = 1;
    w.ncol = 5;
    return w;
}

void initvar() {
    sheet = start_worksheet();
    fill_unit_names();
}

}  // namespace watt
