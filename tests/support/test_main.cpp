// Every test starts from the toolkit as a fresh program finds it, whatever
// the test before it left behind (number rule, windows, screen), and none
// may open a real device.
#include <gtest/gtest.h>

#include "dev_watch.h"
#include "tool/toolkit.h"

namespace {

struct FreshToolkit : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { tool::reset_toolkit(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshToolkit);
    dev_watch::install();
    return RUN_ALL_TESTS();
}
