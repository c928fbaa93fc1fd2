// Key codes the toolkit and the programs act on.
#pragma once
#include "platform/keycodes.h"

namespace tool {

namespace key = platform::key;

enum : int {
    KEY_BACKSPACE = key::BACKSPACE,
    KEY_TAB = key::TAB,
    KEY_ENTER = key::ENTER,
    KEY_ESC = key::ESC,
    KEY_F1 = key::F1,
    KEY_F2 = key::F2,
    KEY_F3 = key::F3,
    KEY_F4 = key::F4,
    KEY_F5 = key::F5,
    KEY_F6 = key::F6,
    KEY_F7 = key::F7,
    KEY_F8 = key::F8,
    KEY_F9 = key::F9,
    KEY_F10 = key::F10,
    KEY_HOME = key::HOME,
    KEY_UP = key::UP,
    KEY_PGUP = key::PGUP,
    KEY_LEFT = key::LEFT,
    KEY_RIGHT = key::RIGHT,
    KEY_END = key::END,
    KEY_DOWN = key::DOWN,
    KEY_PGDN = key::PGDN,
    KEY_INS = key::INS,
    KEY_DEL = key::DEL,
    KEY_ALT_Q = 0x1000,
    KEY_ALT_P = 0x1900,
    KEY_ALT_S = 0x1F00,
    KEY_ALT_F = 0x2100,
    KEY_ALT_H = 0x2300,
    KEY_ALT_X = 0x2D00,
    KEY_ALT_C = 0x2E00,
};

}  // namespace tool
