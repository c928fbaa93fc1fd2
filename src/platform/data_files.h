// Where the data files are found: the current directory, the search path,
// beside the executable and the installed data directory.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Finds a data file: the current directory, then each directory of PATH,
// then beside the executable, then the data directory of the tree the
// executable is installed in, then the one configured at build time. The
// name matches as given, in lower case or in upper case. "" when not found.
std::string find_data_file(const std::string& name);

// The directories find_data_file tries, in order, for a PATH value (may be
// null) and the directory of the executable (may be "").
// The directories of a PATH value in order, an empty entry as ".".
std::vector<std::string> path_dirs(const char* path_env);

std::vector<std::string> data_file_dirs(const char* path_env, const std::string& exe_dir);

}  // namespace platform
