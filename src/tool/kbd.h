// The two key-read rules of the toolkit.
#pragma once

namespace tool {

// One key: a non-zero byte is the key; 0 is followed by the scan code.
int GETKEY();

// As GETKEY, but any first byte of 0 or 128..255 leads in an extended key,
// and the second byte is taken as signed.
int KbdGetC();

// Waits until a key is waiting, without reading it.
void wait_key_waiting();

}  // namespace tool
