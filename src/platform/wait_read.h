// A key wait that blocks in the read itself, which a signal handler can end.
// Waiting in poll() and then reading costs a system call and a wake-up more
// per key than blocking in read(), a good part of what a key costs in all;
// but a handler installed with SA_RESTART does not end a blocked read, and
// one without it would leave a gap: a signal that came just before the read
// began would wait for the next key. Here the read is a system call of our
// own, and a handler that finds the program anywhere from the check of the
// flag to the system call itself turns it into an interrupted read.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstddef>

namespace platform {

// Whether wait_read can be ended by a handler here (x86-64 Linux); where it
// cannot, the key wait polls.
bool wait_read_endable();

// Reads up to n bytes of fd into buf, blocking until there are some: the
// count, or -1 with errno. EINTR, without reading anything, when woken is
// set at the start or a handler called end_wait_read while it waited.
// Where wait_read_endable() is false it fails at once with ENOSYS.
ssize_t wait_read(int fd, void* buf, size_t n, const std::atomic<bool>& woken);

// For a signal handler installed with SA_SIGINFO, its context argument: a
// wait_read not yet past its system call returns EINTR when the handler
// returns. Async-signal-safe; does nothing elsewhere.
void end_wait_read(void* context);

}  // namespace platform
