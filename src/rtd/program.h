// Start of the table program, and the reset to a fresh program for tests.
#pragma once

namespace rtd {

[[noreturn]] void rtd_main(int argc, char** argv);
void reset_program();
// The toolkit's settings for this program and the menus the command loop
// reaches; part of the start, and all a run without the screen needs.
void program_settings();

}  // namespace rtd
