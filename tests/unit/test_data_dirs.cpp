#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data_files.h"

using platform::data_file_dirs;

TEST(DataFileDirs, CurrentThenPathThenBesideTheExecutableThenItsTreeThenTheConfiguredOne) {
    std::vector<std::string> d = data_file_dirs("/usr/bin::/opt/x", "/opt/kavex/bin");
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(d.begin(), d.begin() + 6),
              (std::vector<std::string>{".", "/usr/bin", ".", "/opt/x", "/opt/kavex/bin",
                                        "/opt/kavex/bin/" KAVEX_DATA_FROM_BIN}));
    EXPECT_EQ(d.back(), KAVEX_DATA_DIR);
}

TEST(DataFileDirs, NoPathAndNoExecutableLeaveTheCurrentAndConfiguredOnes) {
    EXPECT_EQ(data_file_dirs(nullptr, ""), (std::vector<std::string>{".", KAVEX_DATA_DIR}));
}
