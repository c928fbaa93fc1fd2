// The table program without its screen: tables, single conversions and the
// catalogue on standard output, for scripts and spreadsheets. The numbers
// come from the same equations and writers as the screen's.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "tool/options.h"

namespace rtd {

// Whether the command line asks for a run without the screen: one of its
// options before "--", and neither -h/--help nor -V/--version, which the
// terminal front end answers.
bool batch_requested(int argc, char** argv);
// Those options, and their lines of --help.
const std::vector<tool::OptionDoc>& batch_options();
std::string batch_options_help();

// Runs the command line (the arguments after the program name), writing to
// out, messages to err, conversions of "-" read from in. Returns the exit
// status: 0 done, 1 a bad file or value, 2 bad usage. With --check: 0
// within the class, 1 not, 2 no answer (bad usage, file or value).
int batch_main(const std::vector<std::string>& args, platform::OutStream& out, std::ostream& err, std::istream& in);

}  // namespace rtd
