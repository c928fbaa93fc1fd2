// Text broken into lines at blanks, for windows narrower than a message.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// The words of text, in order, on lines of at most width characters; a word
// longer than width has a line of its own. Never empty: "" gives one line.
std::vector<std::string> word_wrap(std::string_view text, size_t width);

}  // namespace tool
