// The guard that keeps the tests off real devices: it refuses and reports
// every spelling of a device path, and lets the harmless ones through.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "../support/dev_watch.h"

TEST(DevWatch, RefusesAndReportsRealDevices) {
    errno = 0;
    EXPECT_EQ(open("/dev/ttyS0", O_WRONLY | O_NONBLOCK), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(open("/dev//./lp0", O_WRONLY | O_CREAT, 0644), -1);
    EXPECT_EQ(openat(AT_FDCWD, "/tmp/../dev/usb/lp0", O_WRONLY), -1);
    EXPECT_EQ(fopen("/dev/lp1", "w"), nullptr);
    std::ofstream("/dev/ttyS1") << "x";
    EXPECT_EQ(dev_watch::take_refused(),
              (std::vector<std::string>{"/dev/ttyS0", "/dev/lp0", "/dev/usb/lp0", "/dev/lp1", "/dev/ttyS1"}));

    for (const char* harmless : {"/dev/null", "/dev/full"}) {
        int fd = open(harmless, O_WRONLY);
        EXPECT_GE(fd, 0) << harmless;
        if (fd >= 0) close(fd);
    }
    FILE* f = fopen("/dev/null", "w");
    EXPECT_NE(f, nullptr);
    if (f) fclose(f);
    EXPECT_TRUE(dev_watch::take_refused().empty());
}
