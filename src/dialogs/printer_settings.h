// The printer settings both programs keep in their files.
#pragma once
#include <cstdint>

namespace dialogs {

struct printer_settings {
    int16_t port;   // 0 LPT1, 1 LPT2, 2 COM1, 3 COM2
    int16_t chars;  // characters per line
    int16_t lines;  // lines per page
    int16_t paper;  // 0 single sheets, 1 continuous
};

constexpr printer_settings START_PRINTSET = {0, 80, 66, 1};
extern printer_settings printset;

}  // namespace dialogs
