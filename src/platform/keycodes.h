// Key codes as DOS delivers them: an ordinary key is its byte, an extended
// key its scan code times 256.
#pragma once

namespace platform {

namespace key {
constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, ESC = 27;
constexpr int CTRL_AT = 0x0300, SHIFT_TAB = 0x0F00;
constexpr int F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr int F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr int F11 = 0x8500, F12 = 0x8600;
constexpr int HOME = 0x4700, UP = 0x4800, PGUP = 0x4900, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr int END = 0x4F00, DOWN = 0x5000, PGDN = 0x5100, INS = 0x5200, DEL = 0x5300;
}  // namespace key

}  // namespace platform
