// A file named by a short base name plus a directory.
#pragma once
#include <cstdint>

namespace dialogs {

struct file_settings {
    char file[9];   // base name, 1..8 characters, upper case
    char path[70];  // directory
};

extern file_settings fileset;  // the program's own file
extern file_settings diskset;  // the print-to-disk file
extern int16_t new_file;

// Longest directory that fills a path field; a longer one is kept as ".".
constexpr int PATH_FIELD_MAX = 68;

// Both names NONAME, both paths the current directory.
void log_path();

}  // namespace dialogs
