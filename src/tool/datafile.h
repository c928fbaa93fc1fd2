// The text of a data file, read whole and handed out line by line, ready to
// be scanned and shown.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// What a control byte read from a data file is shown as.
constexpr char CONTROL_STAND_IN = '?';

// Bytes read of one file; anything past them is ignored (data files are a
// few kilobytes, this only keeps a wrong file from filling memory).
constexpr size_t DATAFILE_LIMIT = size_t{4} << 20;

// text cut into lines without their line ends (LF, or CR LF). A tab becomes
// a blank, every other byte below 0x20 the stand-in, so no text taken from a
// data file moves the cursor when it is shown.
std::vector<std::string> data_lines(std::string_view text);

// Results of reading a data file that gave no lines.
constexpr int DATA_CANNOT_OPEN = -1;
constexpr int DATA_CANNOT_READ = -2;  // a directory, an I/O error

// The lines of the file at path: their number, or one of the results above
// (lines is then empty).
int read_data_lines(const char* path, std::vector<std::string>& lines);

// Why the data file name cannot serve, for its message at start, or "" when
// it can: taken is what its reader returned, the number of entries taken or
// one of the results above.
std::string data_file_problem(int taken, const char* name);

}  // namespace tool
