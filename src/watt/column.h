// The worksheet: twenty heat-requirement columns of eighteen rows each, and
// the globals that go with them.
#pragma once
#include <cstdint>

namespace watt {

enum : int16_t {
    TYPE_CONVECTION = 1,
    TYPE_CONDUCTION = 2,
    TYPE_RADIATION = 3,
    TYPE_PROCESS = 4,
    TYPE_WARMUP = 5,
};

enum : int {
    ROW_LABEL = 0,
    ROW_AMB = 1,
    ROW_INIT = 2,
    ROW_TF = 3,
    ROW_SAREA = 4,
    ROW_CONFIG = 5,
    ROW_CHARLEN = 6,
    ROW_AIRVEL = 7,
    ROW_AIRLEN = 8,
    ROW_PATHLEN = 9,
    ROW_CONDUCTIVITY = 10,
    ROW_CAREA = 11,
    ROW_EMISSIVITY = 12,
    ROW_MASS = 13,
    ROW_SPHEAT = 14,
    ROW_LATHT = 15,
    ROW_TIME = 16,
    ROW_HEAT = 17,
    NROWS = 18,
};

// Row values that are not numbers; tested by exact equality.
constexpr double NOT_USED = 2e-300;  // the column's type does not use the row
constexpr double BLANK = -1e-300;    // used, but nothing entered or computed

constexpr int MAXCOL = 20;
constexpr int DESC_SIZE = 13;

struct col {
    int16_t type;
    int16_t autocalc;
    char desc[DESC_SIZE];
    double vars[NROWS];
    int16_t config;
    float radius, l, h, w;
    float vol, dens;
    int16_t index1, index2, index3;
};

// Everything of the worksheet that its file keeps, apart from the units and
// the printer and file settings.
struct worksheet {
    col column[MAXCOL];
    int16_t ncol;      // columns in use, 5..20
    int16_t firstcol;  // leftmost column on screen
    int16_t lastconfig, lastshape, lastshape1;  // the calculators' last choices
    double ssheat, wuheat, totalheat;
};

extern worksheet sheet;
// The worksheet's parts under their own names.
extern col (&column)[MAXCOL];
extern int16_t& ncol;
extern int16_t& firstcol;
extern int16_t &lastshape, &lastshape1, &lastconfig;
extern double &ssheat, &wuheat, &totalheat;

extern int16_t change;     // an entry changed a value: recalculate
extern int16_t anychange;  // the worksheet differs from its file

// Whether a column of this type uses the row (rows 1..17).
bool type_uses_row(int type, int row);

// The ten-character title of a column type.
const char* type_title(int type);

// The worksheet of a fresh start: warmup, convection, conduction,
// radiation and process, nothing entered.
worksheet start_worksheet();

// Builds the default worksheet and the unit-name tables.
void initvar();

}  // namespace watt
