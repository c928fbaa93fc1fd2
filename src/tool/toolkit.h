// The toolkit as a whole: the settings that differ between the programs, and
// the way back to a fresh screen for tests.
#pragma once
#include "tool/fltpt.h"
#include "tool/select.h"

namespace tool {

// The one differing number rule and the way select calls its extra routine.
void use_program_settings(FltRule rule, ExtraStyle extra);

// The settings of the start, no windows, a cleared console and screen,
// the colour scheme.
void reset_toolkit();

// Back to the text mode of the start, the screen cleared, and the program
// ended with status 0.
[[noreturn]] void end_in_text_mode();

// A condition the program cannot go on from: text mode, the screen cleared,
// reason and prompt shown at the top left. With a prompt, waits until a key
// is waiting (the key is left unread). Ends with status 1, the reason
// repeated on standard error once the terminal is restored.
[[noreturn]] void fatal_exit(const char* reason, const char* prompt);

}  // namespace tool
