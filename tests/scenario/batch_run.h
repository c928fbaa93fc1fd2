// Runs a command line without the screen, standard output caught in a
// temporary file, and gives back the status, the output and the messages.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/out_stream.h"

struct BatchResult {
    int status;
    std::string out, err;
};

template <class Run>
BatchResult run_batch(Run run) {
    char name[] = "/tmp/kavex_batch_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    BatchResult r{};
    {
        platform::OutStream out;
        EXPECT_TRUE(platform::open_disk_file(name, out));
        std::ostringstream err;
        r.status = run(out, err);
        r.err = err.str();
    }
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    unlink(name);
    return r;
}

inline std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
