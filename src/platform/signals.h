// Raising a signal so that it takes effect even where the caller had it
// blocked; all of it safe inside a signal handler.
#pragma once

namespace platform {

// Unblocks sig and raises it, for whatever handler it has now.
void raise_unblocked(int sig);

// Gives sig its default action again.
void default_action(int sig);

// Ends the process as sig does by default (status 128 + sig should the
// default action not end it).
[[noreturn]] void die_of(int sig);

}  // namespace platform
