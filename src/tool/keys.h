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
    KEY_ALT_Q = platform::alt_key('q'),
    KEY_ALT_P = platform::alt_key('p'),
    KEY_ALT_S = platform::alt_key('s'),
    KEY_ALT_F = platform::alt_key('f'),
    KEY_ALT_H = platform::alt_key('h'),
    KEY_ALT_X = platform::alt_key('x'),
    KEY_ALT_C = platform::alt_key('c'),
};

}  // namespace tool
