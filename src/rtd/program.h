// Start of the table program, and the reset to a fresh program for tests.
#pragma once

// How the names of the environment variables that map the printer ports
// begin (KAVEX_LPT1 … KAVEX_COM2_CHARSET); a literal, for the usage text.
#define RTD_PORT_VARIABLES "KAVEX_"

namespace rtd {

[[noreturn]] void rtd_main(int argc, char** argv);
void reset_program();

}  // namespace rtd
