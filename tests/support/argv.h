// Arguments as main receives them; the strings live as long as the object,
// so nothing points into a string that a later run reassigns.
#pragma once

#include <string>
#include <vector>

struct Argv {
    std::vector<std::string> text;
    std::vector<char*> ptrs;
    explicit Argv(std::vector<std::string> t) : text(std::move(t)) {
        for (auto& s : text) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(text.size()); }
    char** argv() { return ptrs.data(); }
};
