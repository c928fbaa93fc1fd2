// A program that has its own SIGTERM handler before it takes the terminal,
// as a sanitizer or an embedding program would.
#include <signal.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace {
extern "C" void earlier(int) {
    const char msg[] = "earlier handler ran\r\n";
    [[maybe_unused]] ssize_t w = ::write(STDOUT_FILENO, msg, sizeof msg - 1);
    _exit(7);
}
}  // namespace

int main() {
    struct sigaction sa {};
    sa.sa_handler = earlier;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    platform::Terminal t(platform::ColorMode::ansi16, 50);
    platform::video[0][0].ch = 'R';
    platform::video[0][1].ch = 'e';
    platform::video[0][2].ch = 'a';
    platform::video[0][3].ch = 'd';
    platform::video[0][4].ch = 'y';
    for (;;) t.next_key();
}
