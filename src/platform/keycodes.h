// Key codes as DOS delivers them: an ordinary key is its byte, an extended
// key its scan code times 256.
#pragma once
#include <cstdint>

namespace platform {

namespace key {
constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, ESC = 27;
// Ctrl-C is a key, the programs' exit command; Ctrl-Z suspends where it can.
constexpr int CTRL_C = 3, CTRL_Z = 26;
constexpr int CTRL_AT = 0x0300, SHIFT_TAB = 0x0F00;
constexpr int F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr int F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr int F11 = 0x8500, F12 = 0x8600;
constexpr int HOME = 0x4700, UP = 0x4800, PGUP = 0x4900, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr int END = 0x4F00, DOWN = 0x5000, PGDN = 0x5100, INS = 0x5200, DEL = 0x5300;
}  // namespace key

// Scan codes of the letter keys a..z, as Alt with a letter delivers them.
inline constexpr uint8_t ALT_LETTER_SCAN[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The code of Alt with a letter (either case), a digit, '-' or '='; 0 for
// anything else.
constexpr int alt_key(uint8_t c) {
    if (c >= 'a' && c <= 'z') return ALT_LETTER_SCAN[c - 'a'] << 8;
    if (c >= 'A' && c <= 'Z') return ALT_LETTER_SCAN[c - 'A'] << 8;
    if (c >= '1' && c <= '9') return (0x78 + (c - '1')) << 8;
    if (c == '0') return 0x8100;
    if (c == '-') return 0x8200;
    if (c == '=') return 0x8300;
    return 0;
}

}  // namespace platform
