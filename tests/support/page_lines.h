// The lines on each page of a printed text. Pages end at form feeds; a
// page's last line may lack its line end. What follows the last form feed
// (a lone line end in the worksheet report) starts no page of its own.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

inline std::vector<int> page_lines(const std::string& text) {
    std::vector<int> pages;
    size_t start = 0;
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1) {
        const std::string page = text.substr(start, ff - start);
        const auto ends = std::count(page.begin(), page.end(), '\n');
        pages.push_back(static_cast<int>(ends) + (page.empty() || page.back() == '\n' ? 0 : 1));
    }
    return pages;
}
