// The code a key runs through, brought back into the caches at once when a
// key ends a wait.
#pragma once

namespace platform {

// The first and last functions of the key path as the linker lays it out
// (src/key_path.order names them first and last); they do nothing.
extern "C" void kavex_key_path_begin();
extern "C" void kavex_key_path_end();

// Asks the processor to fetch the key path's code, and the C library's
// routines it calls, ahead of running it. A key typed after a pause finds
// them out of every cache, and fetched one miss after another as the code
// runs they cost several times what fetched side by side does. Does nothing
// where the key path is not laid out in one piece.
void warm_key_path();

}  // namespace platform
