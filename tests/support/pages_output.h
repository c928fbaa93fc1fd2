// An output in memory that goes on for a given number of pages and no more,
// as a destination that asks between pages may: what a writer sends to an
// output it knows nothing else of.
#pragma once
#include <string>

#include "tool/output.h"

struct PagesOutput final : tool::Output {
    explicit PagesOutput(int pages) : left(pages) {}
    std::string text;
    int left;       // pages still to go on with
    int asked = 0;  // times the writer asked

protected:
    void emit(const char* s, size_t n) override { text.append(s, n); }
    bool next_page() override {
        ++asked;
        return left-- > 0;
    }
};
