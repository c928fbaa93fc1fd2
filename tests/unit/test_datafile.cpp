#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tool/datafile.h"

using tool::data_lines;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

TEST(DataFile, LinesLoseTheirEndsAndNoByteMovesTheCursor) {
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one empty line", "\n", {""}},
        {"LF and CR LF, no final line end", "a\nb\r\nc", {"a", "b", "c"}},
        {"blank lines kept for the readers to pass over", "a\n\n  \nb\n", {"a", "", "  ", "b"}},
        {"tab is a blank", "a,\t1\n", {"a, 1"}},
        {"CR, BS, BEL, ESC and zero bytes", std::string("x\ry\bz\a\x1b[2J\0e\n", 12),
         {"x?y?z??[2J?e"}},
        {"a lone CR at the end of the last line", "a\r", {"a"}},
        {"bytes from 0x20 up are kept", "\x7f\xea\xf8 {}\n", {"\x7f\xea\xf8 {}"}},
    };
    for (const Case& c : cases) EXPECT_EQ(data_lines(c.text), c.lines) << c.what;
}

TEST(DataFile, FilesThatCannotServeAreToldApart) {
    fs::path dir = fs::temp_directory_path() / ("kavex_datafile_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "DATA.DAT").string();
    std::ofstream(path, std::ios::binary) << "a, 1\nb\t, 2\x07\n";

    Lines lines{"stale"};
    EXPECT_EQ(tool::read_data_lines(path.c_str(), lines), 2);
    EXPECT_EQ(lines, (Lines{"a, 1", "b , 2?"}));
    EXPECT_EQ(tool::read_data_lines((dir / "none").string().c_str(), lines), tool::DATA_CANNOT_OPEN);
    EXPECT_TRUE(lines.empty());
    lines = {"stale"};
    EXPECT_EQ(tool::read_data_lines(dir.string().c_str(), lines), tool::DATA_CANNOT_READ);
    EXPECT_TRUE(lines.empty());
    fs::remove_all(dir);

    EXPECT_EQ(tool::data_file_problem(tool::DATA_CANNOT_OPEN, "X.DAT"), "Cannot open data file X.DAT.");
    EXPECT_EQ(tool::data_file_problem(tool::DATA_CANNOT_READ, "X.DAT"), "Cannot read data file X.DAT.");
    EXPECT_EQ(tool::data_file_problem(0, "X.DAT"), "No usable line in data file X.DAT.");
    EXPECT_EQ(tool::data_file_problem(3, "X.DAT"), "");
}

TEST(DataFile, AFileBeyondTheLimitKeepsItsWholeLines) {
    fs::path p = fs::temp_directory_path() / ("kavex_datafile_big_" + std::to_string(::getpid()) + ".dat");
    const std::string line(99, 'x');
    {
        std::ofstream out(p, std::ios::binary);
        for (size_t n = 0; n <= tool::DATAFILE_LIMIT; n += 100) out << line << '\n';
    }
    Lines lines;
    int n = tool::read_data_lines(p.string().c_str(), lines);
    fs::remove(p);
    ASSERT_GT(n, 0);
    EXPECT_EQ(static_cast<size_t>(n), tool::DATAFILE_LIMIT / 100);
    for (const std::string& l : lines) ASSERT_EQ(l, line);
}
