#include "platform/dos.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string current_directory() {
    std::vector<char> buf(4096);
    if (!getcwd(buf.data(), buf.size())) return "";
    return buf.data();
}

}  // namespace platform
