// An open output for a document: a disk file, a printer device or the
// standard input of a print spooler. Every write is checked and bounded in
// time, so a blocked device can never hang the program.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

enum class OutStatus {
    ok,
    timed_out,       // the device took nothing for port_timeout_ms
    no_space,        // disk or quota full
    gone,            // the device, or the reader of a pipe, went away
    failed,          // any other write or close error
    spooler_failed,  // the spooler ended with a non-zero status or a signal
    spooler_busy,    // the spooler had not ended within spooler_wait_ms
    stopped,         // the stop check asked to end the job while it waited
};

// Ends the process as a write into a closed pipe does by default, so
// `rtd ... | head` stops quietly, the way other filters do.
[[noreturn]] void end_by_closed_pipe();

class OutStream {
public:
    OutStream() = default;
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;
    ~OutStream();

    bool is_open() const { return fd_ >= 0; }
    // Asked whenever a write or the close waits (several times a second):
    // true ends the wait with OutStatus::stopped. What the device could
    // not take yet is then dropped, and a spooler is left to finish.
    void set_stop_check(std::function<bool()> stop) { stop_ = std::move(stop); }
    // Writes all n bytes or reports why not.
    OutStatus write(const char* p, size_t n);
    // Closes; for a spooler waits (bounded) for it to end and checks its status.
    OutStatus close();
    // Closes and removes a file this stream created or emptied (no effect on
    // devices, pipes and spoolers).
    void remove_file();

    // What the spooler said on its standard error, first line, when it failed.
    const std::string& spooler_message() const { return message_; }
    int exit_status() const { return exit_status_; }

    // Used by the openers (ports.cpp): take an open descriptor.
    void adopt(int fd, const std::string& file_to_remove, int pid = -1, int err_fd = -1);

private:
    bool stop_requested();
    OutStatus wait_for_spooler();

    int fd_ = -1;
    std::function<bool()> stop_;
    bool abandoned_ = false;  // a write gave up: unsent output is dropped on close
    int pid_ = -1;     // spooler process
    int err_fd_ = -1;  // spooler's standard error, a deleted temporary file
    std::string file_;  // a regular file this stream emptied or created
    std::string message_;
    int exit_status_ = 0;
};

// Opens path as a disk file for a document: created, or emptied when it
// exists. Refuses anything that is not a regular file (a FIFO, a device, a
// directory) without blocking. False when it cannot.
bool open_disk_file(const std::string& path, OutStream& out);

// Longest a port may take no bytes before the write gives up, and longest a
// spooler may run on after its input has ended. Seams for tests.
// Spoolers left to finish are reaped as they end.
extern int port_timeout_ms;
extern int spooler_wait_ms;

}  // namespace platform
