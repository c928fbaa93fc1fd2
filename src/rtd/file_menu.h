// The File menu: the current table and its print set-up saved to and read
// from a .TBL file.
#pragma once

namespace rtd {

void file_menu();
// Writes the table file name (full file name, at least 100 bytes; it may be
// rebuilt when a name has to be asked for first).
void save_table(char* name);
// Reads the table file name and makes its table current; on any fault it
// shows why and changes nothing. True when the file was taken.
bool read_table(const char* name);

}  // namespace rtd
