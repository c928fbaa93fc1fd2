// A program's own file named on the command line of a run without the
// screen: found as the screen finds it, read whole, and any failure put
// into words instead of a window.
#pragma once
#include <string>

namespace dialogs {

// Reads the file arg names (see command_line_file) into bytes. A file too
// long for any own file comes back empty, so the program's checks refuse
// it. False, with why in problem ("cannot open NAME: no such file"), when
// it cannot be read.
bool read_batch_file(const std::string& arg, std::string& bytes, std::string& problem);

}  // namespace dialogs
