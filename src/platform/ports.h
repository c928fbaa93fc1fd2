// The printer ports LPT1, LPT2, COM1 and COM2: what each stands for on this
// system, whether it is ready, and opening it for a job.
#pragma once
#include <string>
#include <vector>

#include "platform/out_stream.h"

namespace platform {

constexpr int PORT_COUNT = 4;
// "LPT1", "LPT2", "COM1", "COM2" for ports 0..3.
const char* port_name(int port);

enum class PortKind { path, spooler };

struct PortTarget {
    PortKind kind;
    std::string where;  // the path, or the spooler command without its "|"
    bool overridden;    // set by its KAVEX_ variable
};

// The port's device by default (LPT1 /dev/usb/lp0 when it exists, else
// /dev/lp0; LPT2 likewise with 1; COM1 /dev/ttyS0; COM2 /dev/ttyS1), or what
// KAVEX_LPT1 … KAVEX_COM2 name: a path, or "|command args" for a spooler.
PortTarget port_target(int port);
// What a port's job is written in: a spooler gets UTF-8 with "\n" line
// ends, as the disk files do, a device or plain file CP437 with CR LF;
// KAVEX_LPT1_CHARSET … KAVEX_COM2_CHARSET, "cp437" or "utf-8", choose
// otherwise. invalid when that variable holds anything else.
enum class PortCharset { cp437, utf8, invalid };
PortCharset port_charset(int port);
// "KAVEX_LPT1_CHARSET" for port 0, and so on.
std::string charset_variable(int port);

// Where the default devices are looked for: "/dev". A seam for tests.
extern const char* device_root;

// Whether a job could start now: a parallel printer reports itself
// selected, a serial line data set ready; any other character device, a
// FIFO with a reader, or a plain file that can be written is ready; a
// spooler is ready when its program can be found. A port's default device,
// and any path under /dev, is ready only as a character device that is
// there; only a path the user gave elsewhere may be a plain file. What was opened for the test is kept for the
// job that follows.
bool port_ready(int port);
// Lets go of what port_ready kept (when no job follows).
void release_port();

// Opens the port for a job. A plain file the user named is emptied or
// created; a device is never made.
bool open_port(int port, OutStream& out);

// The words of a spooler command, split on blanks.
std::vector<std::string> split_words(const std::string& command);

}  // namespace platform
