// The least a full-screen program does for a key: one poll on the terminal
// and a signal pipe, one read, one write of a frame's bytes. Measured beside
// watt at the same pace, it shows what any such program pays per key on this
// machine. Argument: the bytes to answer each read with.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const long bytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 36;
    termios t{};
    if (tcgetattr(STDIN_FILENO, &t) != 0) return 1;
    cfmakeraw(&t);
    int wake[2];
    if (tcsetattr(STDIN_FILENO, TCSANOW, &t) != 0 || pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return 1;
    const std::string frame(static_cast<size_t>(bytes > 0 ? bytes : 1), 'x');
    if (write(STDOUT_FILENO, "ready\r\n", 7) != 7) return 1;
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) return 1;
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) return 0;  // hung up
        if (write(STDOUT_FILENO, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return 1;
    }
}
