// The end-to-end tests run the programs in ptys; this process itself may
// open no real device either.
#include <gtest/gtest.h>

#include "../support/dev_watch.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    dev_watch::install();
    return RUN_ALL_TESTS();
}
