#include "tool/datafile.h"

#include <cstdio>

namespace tool {

std::vector<std::string> data_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(from, end - from);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::string line(raw);
        for (char& c : line) {
            if (c == '\t')
                c = ' ';
            else if (static_cast<unsigned char>(c) < 0x20)
                c = CONTROL_STAND_IN;
        }
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

int read_data_lines(const char* path, std::vector<std::string>& lines) {
    lines.clear();
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return DATA_CANNOT_OPEN;
    std::string text;
    char buf[4096];
    size_t n;
    bool cut = false;
    while (!cut && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        cut = text.size() > DATAFILE_LIMIT;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return DATA_CANNOT_READ;
    if (cut) {
        // The line the limit runs through is incomplete: leave it out.
        text.resize(DATAFILE_LIMIT);
        size_t last = text.rfind('\n');
        text.resize(last == std::string::npos ? 0 : last + 1);
    }
    lines = data_lines(text);
    return static_cast<int>(lines.size());
}

std::string data_file_problem(int taken, const char* name) {
    const std::string file = std::string("data file ") + name + ".";
    if (taken == DATA_CANNOT_OPEN) return "Cannot open " + file;
    if (taken < 0) return "Cannot read " + file;
    if (taken == 0) return "No usable line in " + file;
    return "";
}

}  // namespace tool
