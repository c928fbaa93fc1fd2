#include "dialogs/batch_file.h"

#include "dialogs/own_file.h"
#include "platform/files.h"
#include "tool/options.h"

namespace dialogs {

bool read_batch_file(const std::string& arg, std::string& bytes, std::string& problem) {
    platform::FileStatus st = load_own_file(command_line_file(arg.c_str()).c_str(), bytes);
    if (st == platform::FileStatus::ok) return true;
    problem = "cannot open " + tool::shown_arg(arg) + ": " + open_failure(st);
    return false;
}

}  // namespace dialogs
