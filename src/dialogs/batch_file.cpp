#include "dialogs/batch_file.h"

#include "dialogs/own_file.h"
#include "platform/files.h"
#include "tool/options.h"

namespace dialogs {

namespace {

const char* why(platform::FileStatus st) {
    switch (st) {
    case platform::FileStatus::not_found: return "no such file";
    case platform::FileStatus::denied: return "permission denied";
    case platform::FileStatus::not_a_file: return "not a regular file";
    case platform::FileStatus::io_error: return "input/output error";
    default: return "cannot be read";
    }
}

}  // namespace

bool read_batch_file(const std::string& arg, std::string& bytes, std::string& problem) {
    platform::FileStatus st = load_own_file(command_line_file(arg.c_str()).c_str(), bytes);
    if (st == platform::FileStatus::ok) return true;
    problem = "cannot open " + tool::shown_arg(arg) + ": " + why(st);
    return false;
}

}  // namespace dialogs
