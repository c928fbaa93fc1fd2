// The mark-up writers on arbitrary text, positions and arguments: nothing is
// written outside the screen's cells, whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/putxy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        tool::set_color_scheme();
        return true;
    }();
    (void)ready;
    if (size < 4) return 0;
    const int x = data[0] % 90, y = data[1] % 30;
    const int wx = 1 + data[2] % 79, wy = 1 + data[3] % 24;
    // The text, then its arguments, split at NUL bytes.
    std::vector<std::string> parts(1);
    for (size_t i = 4; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> args;
    for (size_t i = 1; i < parts.size(); ++i) args.push_back(parts[i].c_str());
    const char* s = parts[0].c_str();

    conio::gotoxy(1 + x % 80, 1 + y % 25);
    tool::putxy(s, x, y);
    tool::putxyvar(s, x, y, args);
    tool::putwindow_args(s, args);  // no window: nothing happens
    tool::openwindow(wx, wy, wx + 1 + data[2] % (80 - wx), wy + 1 + data[3] % (25 - wy), "", "");
    tool::putwindow_args(s, args);
    tool::close_all_windows();
    return 0;
}
