/*
 * Ends a process by signal: the default action is set before unblocking, which can deliver a
 * pending one at once.
 */
#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

void raise_unblocked(int sig) {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(sig);
}

void default_action(int sig) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void die_of(int sig) {
    default_action(sig);
    raise_unblocked(sig);
    // Runs no atexit handlers and flushes no stdio; SIGTERM (15) would give 143.
    _exit(128 + sig);
}

}  // namespace platform
