// Every test starts from the toolkit as a fresh program finds it, whatever
// the test before it left behind (number rule, windows, screen).
#include <gtest/gtest.h>

#include "tool/toolkit.h"

namespace {

struct FreshToolkit : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { tool::reset_toolkit(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshToolkit);
    return RUN_ALL_TESTS();
}
