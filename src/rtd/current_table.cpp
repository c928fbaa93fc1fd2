#include "rtd/current_table.h"

namespace rtd {

current_table in_force = START_TABLE;
int16_t& t = in_force.t;
int16_t& table_type = in_force.table_type;
char (&element)[4] = in_force.element;
settings& curset = in_force.curset;
coeff& custompt = in_force.custompt;
custitscoeff& customits = in_force.customits;
int16_t& calc_table_type = in_force.calc_table_type;

void reset_current_table() { in_force = START_TABLE; }

}  // namespace rtd
