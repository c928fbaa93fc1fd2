// File-system services the programs ask of the operating system.
#pragma once
#include <string>

namespace platform {

// The current directory, or "" when it cannot be read.
std::string current_directory();

}  // namespace platform
