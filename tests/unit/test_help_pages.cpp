// Every page of both programs' instructions fits the page window and its
// mark-up is sound; every label fits the topic list.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "rtd/rthelp.h"
#include "tool/help.h"
#include "watt/help.h"

namespace {

// What is wrong with a page, or "" when nothing is.
std::string page_fault(const char* page) {
    int line = 1, col = 0;
    bool lit = false;
    for (const char* p = page; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '@') {
            if (p[1] != '@') return "a lone @ would take an argument";
            ++p;
            ++col;
        } else if (c == '{') {
            if (lit) return "{ inside a highlight";
            lit = true;
        } else if (c == '}') {
            if (!lit) return "} without {";
            lit = false;
        } else if (c == '\n') {
            if (lit) return "highlight across a line end, line " + std::to_string(line);
            ++line;
            col = 0;
        } else if (c < ' ') {
            return "control character " + std::to_string(c);
        } else {
            ++col;
        }
        if (col > tool::HELP_PAGE_COLS) return "line " + std::to_string(line) + " too long";
        if (line > tool::HELP_PAGE_LINES) return "more than 20 lines";
    }
    if (lit) return "highlight left open";
    if (page[0] == '\0') return "empty";
    if (page[std::strlen(page) - 1] == '\n') return "ends with a blank line";
    return "";
}

TEST(HelpPages, TheCheckFindsEachFault) {
    const std::string line63(63, 'x');
    struct Case {
        std::string page;
        bool sound;
    } cases[] = {
        {"{Heat} of @@ columns\n" + line63, true},
        {line63 + "x", false},
        {"{" + line63 + "}", true},  // braces take no room
        {std::string(20, '\n').substr(1) + "x", true},
        {std::string(20, '\n') + "x", false},
        {"{open", false},
        {"close}", false},
        {"{a {b}}", false},
        {"{two\nlines}", false},
        {"price @ each", false},
        {"tab\there", false},
        {"", false},
        {"trailing\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(page_fault(c.page.c_str()).empty(), c.sound) << c.page;
}

void check_pages(const char* const* pages, int n) {
    std::set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(page_fault(pages[i]), "") << "page " << i;
        EXPECT_TRUE(seen.insert(pages[i]).second) << "page " << i << " repeats another";
    }
}

TEST(HelpPages, WattPagesFitAndAreMarkedUpSoundly) {
    check_pages(watt::help_pages, watt::HELP_TOPICS);
    for (const char* label : watt::help_labels) EXPECT_EQ(std::strlen(label), 13u) << label;  // padded
}

TEST(HelpPages, RtdPagesFitAndAreMarkedUpSoundly) {
    check_pages(rtd::help_pages, rtd::HELP_TOPICS);
    std::vector<std::string> labels;
    std::string s = rtd::help_labels;
    for (size_t at = 0, nl; at <= s.size(); at = nl + 1) {
        nl = s.find('\n', at);
        if (nl == std::string::npos) nl = s.size();
        labels.push_back(s.substr(at, nl - at));
    }
    ASSERT_EQ(labels.size(), static_cast<size_t>(rtd::HELP_TOPICS));
    for (const std::string& l : labels) {
        EXPECT_FALSE(l.empty());
        EXPECT_LE(l.size(), 13u) << l;
    }
}

TEST(HelpPages, ContactLinesFitUnderThePage) {
    for (const char* c : {watt::help_contact, rtd::help_contact})
        EXPECT_LE(std::strlen(c), static_cast<size_t>(tool::HELP_PAGE_COLS - 4)) << c;
}

}  // namespace
