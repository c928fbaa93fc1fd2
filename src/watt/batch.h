// The heater program without its screen: a worksheet file's report, its
// columns or its totals on standard output, for scripts and spreadsheets.
// The text comes from the same writers as the screen's and the report's.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "tool/options.h"

namespace watt {

// Whether the command line asks for a run without the screen: one of its
// options before "--", and neither -h/--help nor -V/--version, which the
// terminal front end answers.
bool batch_requested(int argc, char** argv);
// Those options, and their lines of --help.
const std::vector<tool::OptionDoc>& batch_options();
std::string batch_options_help();

// Runs the command line (the arguments after the program name), writing to
// out and messages to err. Returns the exit status: 0 done, 1 a bad file or
// value, 2 bad usage.
int batch_main(const std::vector<std::string>& args, platform::OutStream& out, std::ostream& err);

}  // namespace watt
