// The table file: its 271-byte layout, and the checks a file must pass
// before it may replace the current table and its print set-up.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/filename.h"
#include "dialogs/printer_settings.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"

namespace rtd {

constexpr size_t TBL_BYTES = 271;

// Everything a table file holds.
struct tbl_contents {
    settings set;  // its binding is never taken from a file
    dialogs::printer_settings printset;
    dialogs::print_to_disk_settings disk;
    dialogs::file_settings file;
    int16_t table_type;
    table custom;  // slot cust; its description stays the running one
    coeff custompt;
    custitscoeff customits;
    char code[4];  // the table in force
};

tbl_contents live_tbl();

std::string encode_tbl(const tbl_contents& c);

// Fills out from bytes when they are a sound table file: the signature, at
// least 271 bytes (past them only the block of the custom ITS-90 set is
// read, when it is there), every setting in its range, finite
// numbers, custom coefficients the editors take, terminated texts without
// control characters, valid base names.
// False, out untouched, when not.
bool decode_tbl(const std::string& bytes, tbl_contents& out);

// The slot the file's code names: the first catalogue table with that code,
// else the custom slot when the file's custom table carries it; -1 when
// neither does.
int tbl_slot(const tbl_contents& c);

// True when the file's curve can be bound for the table in slot and holds
// only what the program could have written: the table type the table's
// code gives (for the custom table, one it can have), equations that take
// its TCR, and a custom table and coefficients within what the custom
// editors and the catalogue take.
bool tbl_curve_fits(const tbl_contents& c, int slot);

// Reads bytes as a table file over the live state into c: what is wrong
// with it, or ok with the slot its table takes in slot.
enum class tbl_fault { ok, not_a_table_file, not_in_catalogue };
tbl_fault place_tbl(const std::string& bytes, tbl_contents& c, int& slot);

// Makes the file's contents current with the table in slot: every record in
// one go, the equations bound again, the range narrowed to the table's.
void commit_tbl(const tbl_contents& c, int slot);

}  // namespace rtd
