#include "tool/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "platform/charset.h"
#include "platform/terminal.h"
#include "tool/scan.h"

namespace tool {

namespace {

bool only_blanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

}  // namespace

bool OptionScanner::next() {
    inline_ = false;
    while (i_ < args_.size()) {
        const std::string& a = args_[i_++];
        if (options_ && a == "--") {
            options_ = false;
            continue;
        }
        option_ = options_ && a.size() > 1 && a[0] == '-';
        current_ = a;
        if (option_ && a.starts_with("--")) {
            size_t eq = a.find('=');
            if (eq != std::string::npos) {
                current_ = a.substr(0, eq);
                inline_value_ = a.substr(eq + 1);
                inline_ = true;
            }
        }
        return true;
    }
    return false;
}

bool OptionScanner::value(std::string& v) {
    if (inline_) {
        v = inline_value_;
        return true;
    }
    if (i_ >= args_.size()) return false;
    v = args_[i_++];
    return true;
}

bool OptionScanner::peek(std::string& v) const {
    if (!options_ || i_ >= args_.size()) return false;
    v = args_[i_];
    return true;
}

bool parse_number(const std::string& s, double& v) {
    std::optional<double> x = read_number(s);
    if (!x || !std::isfinite(*x)) return false;
    v = *x;
    return true;
}

bool parse_whole(const std::string& s, long& v) {
    const char* p = s.c_str();
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(p, &end, 10);
    if (end == p || !only_blanks(end) || errno == ERANGE) return false;
    v = x;
    return true;
}

bool parse_numbers(const std::string& s, size_t n, std::vector<double>& v) {
    v.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        double x = 0;
        if (!parse_number(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start), x))
            return false;
        v.push_back(x);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return v.size() == n;
}

Encoding arg_encoding() {
    static const Encoding e = encoding_of(platform::locale_charset());
    return e;
}

std::string shown_arg(std::string_view s) { return shown_text(s, arg_encoding(), arg_encoding()); }

bool has_option(int argc, char** argv, const std::vector<std::string>& names) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") return false;
        std::string name = a.substr(0, a.find('='));
        for (const std::string& n : names)
            if (name == n) return true;
    }
    return false;
}

bool batch_requested(int argc, char** argv, const std::vector<std::string>& names) {
    return has_option(argc, argv, names) && !platform::help_or_version(argc, argv);
}

void stop_usage(const char* program, const std::string& why) {
    throw BatchStop{2, why + " (see " + program + " --help)"};
}

void stop_bad(const std::string& why) { throw BatchStop{1, why}; }

int run_batch(const char* program, std::ostream& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const BatchStop& s) {
        err << program << ": " << s.message << "\n";
        return s.status;
    }
}

}  // namespace tool
