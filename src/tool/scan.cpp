#include "tool/scan.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace tool {

double scan_number(const char* text, bool* found) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
    }
    if (found) *found = digits;
    if (!digits) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
            p = q;
        }
    }
    // strtod alone would also take hexadecimal and the inf/nan words.
    std::string number(start, p);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace tool
