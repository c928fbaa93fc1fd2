// Where a run without the screen writes its document: standard output, or
// the file that --output names. Text goes out in UTF-8 with "\n" line ends,
// as the programs' disk files do.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/out_stream.h"
#include "tool/output.h"

namespace tool {

class BatchOutput {
public:
    // std_out: the program's standard output. line_at_a_time: every piece
    // goes out at once (answers to input read a line at a time).
    BatchOutput(platform::OutStream& std_out, bool line_at_a_time);

    // Writes to the file name instead, created or emptied; before out() is
    // first called. False when it cannot (not a regular file, no such
    // directory, no permission). "-" is standard output.
    bool open_file(const std::string& name);
    // Writes to the file name as a whole instead: the text is kept until
    // finish, then saved beside it and renamed over it, so a failure leaves
    // no part of a file and an old file intact. False when the name cannot
    // be written (see open_file). "-" is standard output.
    bool open_whole_file(const std::string& name);

    Output& out();

    // Closes the output. "" when everything went out; otherwise why not
    // ("disk full", "write error"), and a file of ours is removed.
    std::string finish();
    // finish, and a failure stops the run naming the output (output: the
    // --output name, "" or "-" for standard output).
    void finish_or_stop(const std::string& output);

private:
    platform::OutStream& std_out_;
    platform::OutStream file_;
    bool line_at_a_time_;
    bool to_file_ = false;
    std::string whole_name_;  // open_whole_file's name
    std::optional<StreamOutput> out_;
    std::optional<TextOutput> text_;  // what goes into the whole file
};

}  // namespace tool
