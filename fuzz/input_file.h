// The fuzz input as a file, for readers that take a path: an in-memory file
// rewritten for every input, opened by its /proc name.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class InputFile {
public:
    InputFile() : fd_(memfd_create("fuzz-input", 0)) {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    // Puts data in the file; the path then opens it.
    const char* write(const uint8_t* data, size_t size) {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
            std::perror("fuzz input file");
            std::abort();
        }
        return path_.c_str();
    }

private:
    int fd_;
    std::string path_;
};
