/*
 * Finds a data file by probing a list of directories and returning the first readable match.
 * find_data_file gets the list from data_file_dirs, which combines the split PATH from path_dirs
 * with the directories around the executable and the built-in one. The order is the priority: a
 * file in an earlier directory hides one of the same name further on.
 */
#include "platform/data_files.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/files.h"

// The build names the data directory of the installed tree, absolute and
// from the executables' directory.
#if !defined(INSTALLED_DATA_DIR) || !defined(DATA_DIR_FROM_BIN)
#error "INSTALLED_DATA_DIR and DATA_DIR_FROM_BIN must be defined"
#endif

namespace platform {

namespace {

std::string executable_dir() {
    std::vector<char> buf(4096);
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "";
    return directory_of(std::string(buf.data(), static_cast<size_t>(n)));  // the link is absolute
}

std::string with_case(const std::string& name, int (*f)(int)) {
    std::string s = name;
    for (char& c : s) c = static_cast<char>(f(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::vector<std::string> path_dirs(const char* path_env) {
    std::vector<std::string> dirs;
    if (!path_env) return dirs;
    std::string p = path_env;
    size_t start = 0;
    for (;;) {
        // "/bin::/usr" gives "/bin", "." and "/usr"; an empty PATH gives a single ".", but a null
        // one gives no entries.
        size_t colon = p.find(':', start);
        std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        dirs.push_back(dir.empty() ? "." : dir);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return dirs;
}

std::vector<std::string> data_file_dirs(const char* path_env, const std::string& exe_dir) {
    std::vector<std::string> dirs{"."};
    for (std::string& d : path_dirs(path_env)) dirs.push_back(std::move(d));
    // An empty directory must not enter the list, since joining "/" and a name to it would search
    // the root.
    if (!exe_dir.empty()) {
        dirs.push_back(exe_dir);
        dirs.push_back(exe_dir + "/" DATA_DIR_FROM_BIN);
    }
    dirs.push_back(INSTALLED_DATA_DIR);
    return dirs;
}

std::string find_data_file(const std::string& name) {
    const std::vector<std::string> dirs = data_file_dirs(std::getenv("PATH"), executable_dir());
    // All three spellings are tried in one directory before the next, the given one first.
    const std::string names[] = {name, with_case(name, ::tolower), with_case(name, ::toupper)};
    for (const std::string& dir : dirs)
        for (const std::string& n : names) {
            std::string full = dir + "/" + n;
            if (access(full.c_str(), R_OK) == 0) return full;
        }
    return "";
}

}  // namespace platform
