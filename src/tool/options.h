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

// An option of a run without the screen as --help lists it.
struct OptionDoc {
    const char* name;   // "--width"
    const char* value;  // what its value is called ("N"); null for a switch
    const char* help;   // its help, a line each; null when the option before
                        // describes both (listed as "--from N, --to N")
};

// What a setter is given: the option as written, its value ("" for a
// switch), and the arguments, for values that follow the first.
struct OptionValue {
    const std::string& name;
    const std::string& text;
    OptionScanner& args;
};

// One option described once: its name, value and help line drive the
// parsing and the --help text; set takes it into the program's request.
template <class Request>
struct BatchOption {
    const char* name;
    const char* value = nullptr;
    const char* help = nullptr;
    void (*set)(Request& q, const OptionValue& v);
};

template <class Request, size_t N>
std::vector<OptionDoc> option_docs(const BatchOption<Request> (&table)[N]) {
    std::vector<OptionDoc> docs;
    for (const BatchOption<Request>& o : table) docs.push_back({o.name, o.value, o.help});
    return docs;
}
std::vector<std::string> option_names(const std::vector<OptionDoc>& docs);

// The --help lines: "  ", the option and its value padded to width, its
// help; further lines of help under the first.
std::string options_help(const std::vector<OptionDoc>& docs, size_t width);

// What differs between the programs' command lines.
struct OptionRules {
    const char* program;  // usage errors point at its --help
    const char* operand;  // what its one operand is: "worksheet"
    bool empty_values;    // whether a value may be ""
};
// Reads the arguments: each option of docs through set (by its index),
// --no-title and --color=MODE (the screen's) taken and left. An unknown
// option, a value for a switch, a missing value, a second operand stop the
// run as bad usage. The operand, "" when none.
std::string scan_options(const std::vector<std::string>& args, const std::vector<OptionDoc>& docs,
                         const OptionRules& rules, const std::function<void(size_t, const OptionValue&)>& set);
template <class Request, size_t N>
std::string parse_options(const std::vector<std::string>& args, const BatchOption<Request> (&table)[N],
                          const OptionRules& rules, Request& q) {
    return scan_options(args, option_docs(table), rules,
                        [&](size_t i, const OptionValue& v) { table[i].set(q, v); });
}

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
