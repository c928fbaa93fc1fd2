// The main screen of the table program: menu bar, headings, status and
// message lines, and the error box.
#pragma once
#include "platform/video.h"
#include "tool/error_window.h"

namespace rtd {

extern const char blank_line[platform::SCREEN_COLS];  // a row but its last cell
extern const char blank_line_50[51];                 // 50 blanks

void main_screen();
void putmsg(const char* s);
using tool::error_msg;

// The 20-character column heading for the settings' type and unit.
const char* header_string();

}  // namespace rtd
