// The F3 file menu: the worksheet read from and saved to its .WAT file.
#pragma once

namespace watt {

void file_menu();
// Writes the worksheet to name (full file name, at least 100 bytes; it may
// be rebuilt when a name has to be asked for first).
void save_table(char* name);
// Reads the worksheet from name; on any fault it shows why and changes
// nothing. True when the worksheet was replaced.
bool read_table(const char* name);

}  // namespace watt
