// The command line of a run without the screen: long options written
// "--name value" or "--name=value", the short -h and -V, "--" ending the
// options, everything else an operand.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tool/shown_text.h"

namespace tool {

class OptionScanner {
public:
    // The arguments after the program name.
    explicit OptionScanner(std::vector<std::string> args) : args_(std::move(args)) {}

    // Moves to the next argument; false when there is none.
    bool next();
    // Whether it is an option (not after "--", not a lone "-").
    bool is_option() const { return option_; }
    // The option without its "=value", or the operand.
    const std::string& current() const { return current_; }
    // The option's value: what follows "=", else the next argument, which
    // is then used up. False when there is none.
    bool value(std::string& v);
    // Whether the option was written with "=value".
    bool has_inline_value() const { return inline_; }
    // The next argument without using it up; false when there is none or
    // the options have ended.
    bool peek(std::string& v) const;
    void skip() { ++i_; }

private:
    std::vector<std::string> args_;
    size_t i_ = 0;
    bool options_ = true;  // until "--"
    bool option_ = false;
    bool inline_ = false;
    std::string current_, inline_value_;
};

// The number s holds, whole (blanks around it allowed; a decimal point or
// a decimal comma, as read_number takes it); false when s holds anything
// else, or a number out of range.
bool parse_number(const std::string& s, double& v);
bool parse_whole(const std::string& s, long& v);
// Numbers separated by commas, exactly n of them (so each with a point).
bool parse_numbers(const std::string& s, size_t n, std::vector<double>& v);

// How the arguments and standard input are encoded: the locale's charset.
Encoding arg_encoding();
// An argument or a line of input as a message shows it, in the locale's
// charset: control characters and bytes that are no character escaped,
// and cut after SHOWN_MAX characters.
std::string shown_arg(std::string_view s);

// Whether any argument before "--" is one of these long options (also
// written "--name=value").
bool has_option(int argc, char** argv, const std::vector<std::string>& names);

// Whether the command line asks for a run without the screen: one of these
// options, and no -h or -V.
bool batch_requested(int argc, char** argv, const std::vector<std::string>& names);

// Why a run without the screen cannot go on, with its exit status.
struct BatchStop {
    int status;
    std::string message;
};
// Bad usage (status 2; the message points at the program's --help), or a
// bad file or value (status 1).
[[noreturn]] void stop_usage(const char* program, const std::string& why);
[[noreturn]] void stop_bad(const std::string& why);

// What body returns, or for a stop its message on err as "PROGRAM: why"
// and its status.
int run_batch(const char* program, std::ostream& err, const std::function<int()>& body);

}  // namespace tool
