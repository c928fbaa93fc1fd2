#include "dialogs/filename.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos.h"

namespace dialogs {

file_settings fileset = {"NONAME", ""};
file_settings diskset = {"TEMP", ""};
int16_t new_file = 1;

namespace {

void set_to_current(file_settings& f) {
    const std::string cwd = platform::current_directory();
    bool fits = !cwd.empty() && cwd.size() <= static_cast<size_t>(PATH_FIELD_MAX);
    std::memset(f.path, 0, sizeof f.path);
    std::snprintf(f.path, sizeof f.path, "%s", fits ? cwd.c_str() : ".");
    std::memset(f.file, 0, sizeof f.file);
    std::strcpy(f.file, "NONAME");
}

}  // namespace

void log_path() {
    set_to_current(diskset);
    set_to_current(fileset);
}

}  // namespace dialogs
