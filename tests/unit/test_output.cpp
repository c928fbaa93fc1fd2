// The output channel: line ends and characters per destination, nothing cut,
// failures kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/out_stream.h"
#include "platform/ports.h"
#include "tool/output.h"

namespace {

std::string through(tool::LineEnd le, tool::OutputCharset cs, bool buffered, void (*write)(tool::Output&)) {
    char name[] = "/tmp/kavex_output_XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    platform::OutStream stream;
    EXPECT_TRUE(platform::open_disk_file(name, stream));
    tool::StreamOutput out(stream, le, cs, buffered);
    write(out);
    out.close();
    EXPECT_EQ(out.status(), platform::OutStatus::ok);
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    unlink(name);
    return s.str();
}

void sample(tool::Output& out) {
    out.put("T (°C)  R (Ω)\n"_cp);
    out.print("%s|%d\f\n", std::string(300, 'x').c_str(), 7);  // longer than any buffer of a piece
}

}  // namespace

TEST(Output, EachDestinationGetsItsLineEndsAndCharacters) {
    const std::string long_piece = std::string(300, 'x') + "|7\f";
    EXPECT_EQ(through(tool::LineEnd::lf, tool::OutputCharset::utf8, true, sample),
              "T (°C)  R (Ω)\n" + long_piece + "\n");
    EXPECT_EQ(through(tool::LineEnd::crlf, tool::OutputCharset::cp437, false, sample),
              "T (\xF8" "C)  R (\xEA)\r\n" + long_piece + "\r\n");
    tool::TextOutput text;
    sample(text);
    EXPECT_EQ(text.text, std::string("T (°C)  R (Ω)\n"_cp) + long_piece + "\n");
}

TEST(Output, AFailedWriteEndsTheOutputAndIsKept) {
    platform::use_port_variables({"KAVEX_"});
    setenv("KAVEX_LPT2", "/dev/full", 1);
    platform::OutStream stream;
    ASSERT_TRUE(platform::open_port(1, stream));
    unsetenv("KAVEX_LPT2");
    tool::StreamOutput out(stream, tool::LineEnd::crlf, tool::OutputCharset::cp437, false);
    out.put("first\n");
    EXPECT_TRUE(out.ended());
    EXPECT_EQ(out.status(), platform::OutStatus::no_space);
    out.put("second\n");  // nothing more is tried
    out.close();
    EXPECT_EQ(out.status(), platform::OutStatus::no_space);
}
