#include "platform/ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/dos.h"
#include "platform/files.h"

extern char** environ;

namespace platform {

const char* device_root = "/dev";

namespace {

constexpr const char* NAMES[PORT_COUNT] = {"LPT1", "LPT2", "COM1", "COM2"};
constexpr const char* VARIABLES[PORT_COUNT] = {"KAVEX_LPT1", "KAVEX_LPT2", "KAVEX_COM1", "KAVEX_COM2"};

// A stored port out of range is LPT1.
int port_index(int port) { return port >= 0 && port < PORT_COUNT ? port : 0; }

// The descriptor port_ready opened, kept so that a FIFO's reader does not
// see the end of its input before the job has begun.
int held_fd = -1;
int held_port = -1;

bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Whether posix_spawnp would find the program.
bool program_found(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return executable_file(name);
    const char* path = std::getenv("PATH");
    for (const std::string& dir : path_dirs(path && *path ? path : "/bin:/usr/bin"))
        if (executable_file(dir + "/" + name)) return true;
    return false;
}

// A port's own device, or a path the user gave under the device folder:
// never made, and written only as the character device it must be.
bool device_only(const PortTarget& target) {
    if (!target.overridden) return true;
    const std::string p = std::filesystem::path(target.where).lexically_normal().string();
    const std::string dev = std::string(device_root) + "/";
    return p.compare(0, dev.size(), dev) == 0;
}

int open_path(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Ready by the device's own report where it gives one.
bool device_ready(int fd) {
    int status = 0;
    if (::ioctl(fd, LPGETSTATUS, &status) == 0) return (status & 0x10) != 0;  // selected
    int modem = 0;
    if (::ioctl(fd, TIOCMGET, &modem) == 0) return (modem & TIOCM_DSR) != 0;
    return true;  // a character device without either report (/dev/null and the like)
}

bool spawn_spooler(const std::string& command, OutStream& out) {
    std::vector<std::string> words = split_words(command);
    if (words.empty()) return false;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // Its complaints go to a deleted temporary file, read back if it fails:
    // never onto the screen.
    char tmpl[] = "/tmp/kavex-spool-XXXXXX";
    int err_fd = ::mkostemp(tmpl, O_CLOEXEC);
    if (err_fd >= 0) ::unlink(tmpl);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    if (err_fd >= 0)
        posix_spawn_file_actions_adddup2(&fa, err_fd, 2);
    else
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Its own process group: keys and signals of the terminal are not its.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        if (err_fd >= 0) ::close(err_fd);
        return false;
    }
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    out.adopt(fds[1], "", static_cast<int>(pid), err_fd);
    return true;
}

}  // namespace

const char* port_name(int port) { return NAMES[port_index(port)]; }

std::vector<std::string> split_words(const std::string& command) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
        size_t start = i;
        while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
        if (i > start) words.push_back(command.substr(start, i - start));
    }
    return words;
}

PortTarget port_target(int port) {
    port = port_index(port);
    const char* v = std::getenv(VARIABLES[port]);
    if (v && *v) {
        if (v[0] == '|') return {PortKind::spooler, v + 1, true};
        return {PortKind::path, v, true};
    }
    const std::string dev = device_root;
    if (port < 2) {
        const std::string digit(1, static_cast<char>('0' + port));
        const std::string usb = dev + "/usb/lp" + digit;
        return {PortKind::path, ::access(usb.c_str(), F_OK) == 0 ? usb : dev + "/lp" + digit, false};
    }
    return {PortKind::path, dev + (port == 2 ? "/ttyS0" : "/ttyS1"), false};
}

std::string charset_variable(int port) { return std::string(VARIABLES[port_index(port)]) + "_CHARSET"; }

PortCharset port_charset(int port) {
    const char* v = std::getenv(charset_variable(port).c_str());
    if (v && *v) {
        if (::strcasecmp(v, "cp437") == 0) return PortCharset::cp437;
        if (::strcasecmp(v, "utf-8") == 0 || ::strcasecmp(v, "utf8") == 0) return PortCharset::utf8;
        return PortCharset::invalid;
    }
    return port_target(port).kind == PortKind::spooler ? PortCharset::utf8 : PortCharset::cp437;
}

void release_port() {
    if (held_fd >= 0) ::close(held_fd);
    held_fd = -1;
    held_port = -1;
}

bool port_ready(int port) {
    release_port();
    const PortTarget target = port_target(port);
    if (target.kind == PortKind::spooler) {
        std::vector<std::string> words = split_words(target.where);
        return !words.empty() && program_found(words[0]);
    }
    struct stat st {};
    if (device_only(target)) {
        if (::stat(target.where.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    } else if (::stat(target.where.c_str(), &st) != 0) {
        // A plain file yet to be made: ready when its directory takes it.
        if (errno != ENOENT) return false;
        return ::access(directory_of(target.where).c_str(), W_OK | X_OK) == 0;
    }
    if (S_ISREG(st.st_mode)) return ::access(target.where.c_str(), W_OK) == 0;
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) return false;  // a directory, a socket
    int fd = open_path(target.where);  // a FIFO without a reader fails here
    if (fd < 0) return false;
    if (S_ISCHR(st.st_mode) && !device_ready(fd)) {
        ::close(fd);
        return false;
    }
    held_fd = fd;
    held_port = port;
    return true;
}

bool open_port(int port, OutStream& out) {
    const PortTarget target = port_target(port);
    if (target.kind == PortKind::spooler) {
        release_port();
        return spawn_spooler(target.where, out);
    }
    if (held_fd >= 0 && held_port == port) {
        out.adopt(held_fd, "");
        held_fd = -1;
        held_port = -1;
        return true;
    }
    release_port();
    struct stat st {};
    const bool device = device_only(target);
    if (!device && (::stat(target.where.c_str(), &st) != 0 || S_ISREG(st.st_mode)))
        return open_disk_file(target.where, out);
    int fd = open_path(target.where);
    if (fd < 0) return false;
    if (device && (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))) {
        ::close(fd);
        return false;
    }
    out.adopt(fd, "");
    return true;
}

}  // namespace platform
