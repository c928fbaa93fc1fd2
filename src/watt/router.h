// The command loop and the ways out of the program.
#pragma once

namespace watt {

[[noreturn]] void router();
int exitwatt();
[[noreturn]] void quit();

}  // namespace watt
