// File-system services the programs ask of the operating system.
#pragma once
#include <string>

namespace platform {

// The current directory, or "" when it cannot be read.
std::string current_directory();

}  // namespace platform

namespace platform {

// Finds a data file: the current directory, then each directory of PATH,
// then beside the executable, then the installed data directory. The name
// matches as given, in lower case or in upper case. "" when not found.
std::string find_data_file(const std::string& name);

}  // namespace platform
