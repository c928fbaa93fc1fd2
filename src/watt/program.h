// Start of the heater program, and the reset to a fresh program for tests.
#pragma once

namespace watt {

// Runs the program: start-up, then the command loop; never returns.
[[noreturn]] void watt_main(int argc, char** argv);

// Puts every piece of program state back to its start values.
void reset_program();

}  // namespace watt
