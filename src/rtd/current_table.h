// The current table in one record: which table of the list is in force, its
// type and bound curve, the settings its pages are shown with and the custom
// coefficients; and the names the rest of the program knows its parts by.
#pragma once
#include <cstdint>

#include "rtd/coefficients.h"

namespace rtd {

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

struct current_table {
    int16_t t;                // slot in table_list
    int16_t table_type;       // type of the table in force
    char element[4];          // code whose range and equations are bound
    settings curset;          // the view of it every page, conversion and file takes
    coeff custompt;           // custom CVD coefficients
    custitscoeff customits;   // custom ITS-90 deviation coefficients
    int16_t calc_table_type;  // type last bound; the ITS-90 pair applies customits when it is 3
    int16_t first;            // 1 until a table is chosen or read: the chooser's Esc then takes the first
};

// No table chosen (slot 100, one past the list), nothing bound ("XX"
// matches no code), °C from 0 to 100 in steps of 1, no custom coefficients.
constexpr current_table START_TABLE = {
    .t = 100,
    .table_type = 0,
    .element = "XX",
    .curset = {.unit = 'C', .type = 0, .incr = 1.0f, .r = {0, 100}, .min = 0, .max = 0, .coeff = nullptr,
               .rtd_resistance = nullptr, .rtd_temperature = nullptr},
    .custompt = {0.0, 0.0, 0.0},
    .customits = {0.0, 0.0, 0.0, 0.0},
    .calc_table_type = 0,
    .first = 1,
};

extern current_table in_force;
// Its parts under their own names. t is the slot of the current table in
// table_list; 100, past every slot, until a table is chosen.
extern int16_t& t;
extern int16_t& table_type;
extern char (&element)[4];
extern settings& curset;
extern coeff& custompt;
extern custitscoeff& customits;
extern int16_t& calc_table_type;

// Back to START_TABLE.
void reset_current_table();

}  // namespace rtd
