#include <gtest/gtest.h>

#include "tool/word_wrap.h"

namespace {

TEST(WordWrap, BreaksAtBlanksWithinTheWidth) {
    struct Case {
        const char* text;
        size_t width;
        std::vector<std::string> want;
    } cases[] = {
        {"", 10, {""}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 13, {"one two three"}},
        {"a verylongword b", 4, {"a", "verylongword", "b"}},  // a long word keeps a line of its own
        {"ends  with  gaps ", 20, {"ends with gaps"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tool::word_wrap(c.text, c.width), c.want) << c.text;
}

}  // namespace
