// The worksheet file: its byte layout, and the checks a file must pass
// before it may replace the worksheet.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/filename.h"
#include "dialogs/printer_settings.h"
#include "watt/column.h"
#include "watt/heater.h"
#include "watt/units.h"

namespace watt {

constexpr int COL_BYTES = 241;
constexpr int WAT_FIXED_BYTES = 212;  // everything but the columns
constexpr int MINCOL = 5;
// After the defined bytes: a tag, a 16-bit length of what follows it, and
// the heater settings. Readers of the plain layout stop before it.
// Anything else after the defined bytes is ignored.
constexpr char HEATER_TAG[4] = {'H', 'T', 'R', '1'};
constexpr int HEATER_FIELDS_BYTES = 46;
constexpr int HEATER_BLOCK_BYTES = 4 + 2 + HEATER_FIELDS_BYTES;

// Everything a worksheet file holds.
struct wat_contents {
    worksheet ws;
    unit_selection units;
    dialogs::printer_settings printset;
    dialogs::print_to_disk_settings disk;  // its name and path are in the file
    dialogs::file_settings file;  // the worksheet's own name and path
    heater_settings heater;
};

// Calls f(part, live) for each part of c beside the program's own object it
// is taken from and put back to.
template <class Contents, class F>
void each_live_part(Contents& c, F&& f) {
    f(c.ws, sheet);
    f(c.units, units);
    f(c.printset, dialogs::printset);
    f(c.disk, dialogs::diskset);
    f(c.file, dialogs::fileset);
    f(c.heater, heater);
}

wat_contents live_wat();
void commit_wat(const wat_contents& c);

std::string encode_wat(const wat_contents& c);

// Fills out from bytes when they are a whole, sound worksheet: the
// signature, 5 to 20 columns with every type present, the length, the
// ranges of every selection and setting, finite numbers, terminated texts,
// and after them a sound heater block, or no block (the heater's
// defaults). Columns past the count keep what out held. False,
// out untouched, when not.
bool decode_wat(const std::string& bytes, wat_contents& out);

}  // namespace watt
