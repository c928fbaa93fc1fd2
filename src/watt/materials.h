// The material tables read at start from WATT1.DAT (density, specific heat,
// conductivity, latent heat) and WATT2.DAT (emissivity), and the painters
// that draw one entry of a table in a pick list.
#pragma once
#include <cstdint>
#include <string>

namespace watt {

// One entry: the name (shared by every table the line entered, never freed)
// and the value. A name starting with '{' is a heading.
struct data {
    char* s;
    float x;
};

constexpr int MAX_MATERIALS = 200;  // lines taken from WATT1.DAT
constexpr int MAX_SURFACES = 50;    // lines taken from WATT2.DAT
constexpr int NAME_LEN = 39;        // longer names are cut

extern data density[MAX_MATERIALS];  // lb/ft³
extern data spheat[MAX_MATERIALS];   // BTU/(lb·°F)
extern data conduc[MAX_MATERIALS];   // BTU·in/(hr·ft²·°F)
extern data fusion[MAX_MATERIALS];   // BTU/lb
extern data emiss[MAX_SURFACES];
extern int16_t ndensity, nspheat, nconduc, nfusion, nemiss;

// Reads both files; a file that cannot be found or read, or that gives no
// entry, ends the program with a message naming it.
void get_tables();

// Read one file into its tables, replacing what they held. The result is
// the number of lines taken, or tool::DATA_CANNOT_OPEN or DATA_CANNOT_READ.
int read_watt1(const char* path);
int read_watt2(const char* path);

// Empties the tables and frees the names.
void reset_tables();

// Seam for tests: how get_tables finds a data file ("" when there is none).
extern std::string (*find_table_file)(const std::string& name);

bool is_heading(const data& d);

// Draw entry i at the cursor; 1 for a heading, 0 for a material.
int show_density(int i);
int show_spheat(int i);
int show_conduc(int i);
int show_latht(int i);
int show_emiss(int i);

}  // namespace watt
