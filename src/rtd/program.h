// Start of the table program, and the reset to a fresh program for tests.
#pragma once

namespace rtd {

[[noreturn]] void rtd_main(int argc, char** argv);
void reset_program();

}  // namespace rtd
