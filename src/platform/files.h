// Whole-file reads and crash-safe saves, and the hook through which device
// errors reach the program (what a critical-error interrupt was on DOS).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class FileStatus {
    ok,
    not_found,   // no such file or directory
    denied,      // permission
    not_a_file,  // a directory, FIFO, device or socket
    too_large,   // longer than the reader's limit
    exists,      // create_new found the name taken
    no_space,    // disk or quota full
    io_error,    // the device failed
    partly_written,  // written in place and failed part way: may be damaged
    failed,      // anything else
};

// Reads the regular file at path whole; more than limit bytes is too_large.
// Never blocks: a FIFO or device is refused before it is read.
FileStatus read_file(const std::string& path, size_t limit, std::string& out);

enum class SaveMode {
    create_new,        // the name must not exist yet
    replace,           // created or written over
    replace_existing,  // the name must exist already (not_found otherwise)
};

// Writes bytes to path so that the old file stays whole on any failure: a
// temporary file beside it, flushed to the disk, then renamed over it. The
// temporary file is removed when anything fails, and SIGHUP, SIGINT, SIGQUIT
// and SIGTERM wait until it is gone. A symbolic link is kept: the file it
// points to is saved, beside that file. An existing file the process may
// write in a directory it may not is written in place and flushed.
FileStatus save_file(const std::string& path, const std::string& bytes, SaveMode mode);

// The directory dir names, absolute and without links or dots; "" when it
// cannot be resolved.
std::string absolute_directory(const std::string& dir);

// The directory part of a path: "." for a bare name, "/" for one in the root.
std::string directory_of(const std::string& path);

// Whether a file could be written at path: ok, not_a_file for a directory,
// device or the like, denied, or not_found when its directory is missing.
FileStatus write_access(const std::string& path);

// Whether the name exists at all (a dangling link counts).
bool name_exists(const std::string& path);

enum class DirStatus { ok, not_found, not_a_directory, not_searchable, io_error };

// Whether path is a directory this process may search; its device number
// goes to *device when it is one.
DirStatus probe_directory(const std::string& path, uint64_t* device);

// Called on a device failure (EIO and the like) with the errno value and the
// device number (0 when unknown). Returning true lets the failing call
// report failure; a hook that must stop the program does not return.
using critical_hook = bool (*)(int err, uint64_t device);
extern critical_hook critical_error_hook;

// Seam for tests: the system write that save_file uses.
extern long (*save_write)(int fd, const void* buf, size_t n);

}  // namespace platform
