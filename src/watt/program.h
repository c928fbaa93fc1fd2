// Start of the heater program, and the reset to a fresh program for tests.
#pragma once

// How the names of the environment variables that map the printer ports
// begin (KAVEX_LPT1 … KAVEX_COM2_CHARSET); a literal, for the usage text.
#define WATT_PORT_VARIABLES "KAVEX_"

namespace watt {

// Runs the program: start-up, then the command loop; never returns.
[[noreturn]] void watt_main(int argc, char** argv);

// Puts every piece of program state back to its start values.
void reset_program();

}  // namespace watt
