// The sensor catalogue read from OHMTABLE.DAT, the settings record through
// which the rest of the program sees the current table, and the conversions
// of the stored range (whole °F) into the bounds of the left-hand column.
#pragma once
#include <cstdint>
#include <string>

#include "rtd/calc.h"

namespace rtd {

struct table {
    char code[4];  // at most 3 characters
    float r0;      // Ω at 0 °C (at 0.01 °C for ITS-90 codes)
    float tcr;     // Ω/Ω/°C; 0 for custom tables
    int16_t min;   // printable range, whole °F
    int16_t max;
    char* desc;    // owned, never freed while the program runs
};

constexpr int MAX_TABLES = 100;  // catalogue tables read
// The catalogue, the empty slot after it and the custom slot, so that a full
// catalogue still leaves the custom slot inside the list.
constexpr int TABLE_SLOTS = MAX_TABLES + 2;
constexpr int CODE_MAX = 3;   // longer codes are cut
constexpr int DESC_MAX = 79;  // longer descriptions are cut

// The R0 a table may have, in the catalogue and from the custom R0 entry;
// with it every ratio R/R0 stays finite and a page has cells to show.
constexpr double R0_LOWEST = 0.99, R0_HIGHEST = 6000.0;
// Platinum TCRs the catalogue takes; the CVD sets cover 0.00375 … 0.003926.
constexpr double PT_TCR_LOWEST = 0.0037, PT_TCR_HIGHEST = 0.004;
// A TCR not above this is shown as a custom TCR.
constexpr double TCR_CUSTOM = 1e-5;
// Resistances above this leave their page cell blank.
constexpr double PAGE_OHMS_MAX = 9999.0;

extern table table_list[TABLE_SLOTS];
extern uint16_t ntables;
extern int16_t cust;        // custom slot: ntables + 1
extern int16_t t;           // current slot; 100 until a table is chosen
extern int16_t table_type;  // type of the current table
extern char element[4];     // code whose equations are bound; "XX" at start

struct range {
    int16_t from, to;  // whole °F
};

struct settings {
    char unit;      // 'C' or 'F'
    int16_t type;   // 0 temperature left, 1 resistance left
    float incr;     // step of the left column, in its unit
    range r;        // printable range
    int16_t min;    // bounds of the left column in its unit (set_min_max)
    int16_t max;
    const void* coeff;
    fnptr rtd_resistance;
    fnptr rtd_temperature;
};

extern settings curset;

// Reads the catalogue found by find_catalogue_file; when there is none, or
// it cannot be read, or gives no table, shows why and ends the program as a
// failure.
void get_tables();

// Reads the catalogue found by find_catalogue_file; "" when it gave tables
// (catalogue_note may still tell of lines left out), else why not.
std::string load_catalogue();

// Reads the catalogue at path into table_list, replacing what it held, and
// sets ntables and cust. Returns ntables, or tool::DATA_CANNOT_OPEN or
// DATA_CANNOT_READ (the list is then left empty).
int read_tables(const char* path);

// Why the reader left lines out or stopped before the end ("" when it took
// every line); at most 75 characters, so the program can show it with its
// error window.
extern char catalogue_note[76];

// Whether the curve of a table of this type, TCR and R0 holds both ends of
// the range min..max (whole °F); the resistance at min goes to *low_ohms
// when it is given.
bool curve_covers(int16_t type, float tcr, float r0, int16_t min, int16_t max, double* low_ohms = nullptr);
// Why a catalogue table of this type cannot have this TCR, or "" when it can.
std::string tcr_refusal(int16_t type, float tcr);

// The table type a code gives (P then I: 1, P: 0, C: 4, F: 5, N: 6, H: 7);
// current for any other first letter.
int16_t table_type_of(const char* code, int16_t current);

// The element a code names by its first letter ("Platinum", "Copper",
// "Nickel-Iron", "Nickel", "Honeywell"); "" for any other letter.
const char* element_of(const char* code);

// x rounded to a whole number, halves away from zero.
double round_half_away(double x);

// temp (whole °F) in unit 'F' or 'C', rounded half away from zero.
int16_t tconvert(int16_t temp, char unit);

// f (whole °F) in the unit of curset's left column: °F or rounded °C, or the
// bound resistance for a resistance-left table.
float convert_to_unit(int16_t f);

// curset.min and .max from curset.r: floor of the lower end, ceiling of the
// upper end, in the left column's unit.
void set_min_max();

// Frees the descriptions and puts the catalogue and curset back to their
// start values.
void reset_catalogue();

// Seam: how get_tables finds the file ("" when there is none).
extern std::string (*find_catalogue_file)(const std::string& name);

}  // namespace rtd
