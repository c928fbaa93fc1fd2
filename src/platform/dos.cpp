/*
 * Reports the current directory and finds data files by testing candidate paths with access.
 * find_data_file builds its directory list anew at each call, so a change of PATH or of the
 * current directory takes effect at once.
 */
#include "platform/dos.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#ifndef KAVEX_DATA_DIR
// Used only when the build does not define the directory itself.
#define KAVEX_DATA_DIR "/usr/local/share/kavex"
#endif

namespace platform {

std::string current_directory() {
    std::vector<char> buf(4096);
    // Fails as well when the path does not fit the 4096 bytes, and then gives "".
    if (!getcwd(buf.data(), buf.size())) return "";
    return buf.data();
}

namespace {

std::string executable_dir() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "";
    // Built from the length, as readlink writes no terminator.
    std::string path(buf.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string with_case(const std::string& name, int (*f)(int)) {
    std::string s = name;
    for (char& c : s) c = static_cast<char>(f(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string find_data_file(const std::string& name) {
    std::vector<std::string> dirs{"."};
    if (const char* path = std::getenv("PATH")) {
        std::string p = path;
        size_t start = 0;
        for (;;) {
            // The last entry is the one with no colon after it, so "/bin:" yields "/bin" and then
            // an empty entry, taken as ".".
            size_t colon = p.find(':', start);
            std::string dir = p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            dirs.push_back(dir.empty() ? "." : dir);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    std::string exe = executable_dir();
    if (!exe.empty()) dirs.push_back(exe);
    dirs.push_back(KAVEX_DATA_DIR);

    const std::string names[] = {name, with_case(name, ::tolower), with_case(name, ::toupper)};
    for (const std::string& dir : dirs)
        for (const std::string& n : names) {
            std::string full = dir + "/" + n;
            // Tests for read permission, so an unreadable file is passed over and the search goes
            // on.
            if (access(full.c_str(), R_OK) == 0) return full;
        }
    return "";
}

}  // namespace platform
