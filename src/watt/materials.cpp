#include "watt/materials.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/data_files.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/datafile.h"
#include "tool/toolkit.h"

namespace watt {

data density[MAX_MATERIALS];
data spheat[MAX_MATERIALS];
data conduc[MAX_MATERIALS];
data fusion[MAX_MATERIALS];
data emiss[MAX_SURFACES];
int16_t ndensity, nspheat, nconduc, nfusion, nemiss;

std::string (*find_table_file)(const std::string& name) = platform::find_data_file;

namespace {

// Every name allocated for each file, so a file read again (tests) or a
// reset gives them back.
struct Names {
    char* list[MAX_MATERIALS];
    int n = 0;
    void free_all() {
        for (int i = 0; i < n; ++i) std::free(list[i]);
        n = 0;
    }
};
Names names1, names2;

bool blank(char c) { return c == ' '; }  // tabs are blanks by now

struct Line {
    std::string_view name;
    float num[4];
};

// Reads one line as the pattern "%[^,], %f, ...\n" with count numbers reads
// it, but within the line: the name runs to the first comma, each number
// follows a comma and optional blanks, only blanks may follow the last one.
// Leading blanks are not part of the name. False when the line does not fit.
bool scan_line(const std::string& text, int count, Line& out) {
    size_t p = 0;
    while (p < text.size() && blank(text[p])) ++p;
    size_t comma = text.find(',', p);
    if (comma == p || comma == std::string::npos) return false;
    out.name = std::string_view(text).substr(p, comma - p);
    p = comma;
    for (int k = 0; k < count; ++k) {
        if (p >= text.size() || text[p] != ',') return false;
        ++p;
        while (p < text.size() && blank(text[p])) ++p;
        if (p >= text.size()) return false;
        const char* start = text.c_str() + p;
        char* end = nullptr;
        float v = std::strtof(start, &end);
        if (end == start || !std::isfinite(v)) return false;
        out.num[k] = v;
        p += static_cast<size_t>(end - start);
    }
    while (p < text.size() && blank(text[p])) ++p;
    return p == text.size();
}

bool all_blank(const std::string& line) {
    for (char c : line)
        if (!blank(c)) return false;
    return true;
}

char* keep_name(Names& names, std::string_view name) {
    size_t n = name.size() < NAME_LEN ? name.size() : NAME_LEN;
    auto* s = static_cast<char*>(tool::malloc1(n + 1));
    std::memcpy(s, name.data(), n);
    s[n] = '\0';
    names.list[names.n++] = s;
    return s;
}

// Reads up to limit lines of count numbers into tables emptied by start;
// each line goes to take(name, numbers). Blank lines are passed over; the
// first line that does not fit ends the reading.
template <class Start, class Take>
int read_lines(const char* path, Names& names, int limit, int count, Start start, Take take) {
    std::vector<std::string> text;
    int got = tool::read_data_lines(path, text);
    if (got < 0) return got;
    start();
    names.free_all();
    int lines = 0;
    Line line;
    for (const std::string& l : text) {
        if (lines >= limit) break;
        if (all_blank(l)) continue;
        if (!scan_line(l, count, line)) break;
        take(keep_name(names, line.name), line.num);
        ++lines;
    }
    return lines;
}

void append(data* table, int16_t& n, char* name, float x) {
    table[n].s = name;
    table[n].x = x;
    ++n;
}

void load(const char* name, int (*reader)(const char*), const char* shown) {
    std::string path = find_table_file(name);
    std::string problem = tool::data_file_problem(path.empty() ? tool::DATA_CANNOT_OPEN : reader(path.c_str()), shown);
    if (!problem.empty()) tool::fatal_exit(problem.c_str(), " Press a key to exit ...");
}

// A material line draws its name in what is left of 39 columns beside the
// value, so neither a long name nor a wide value runs over the frame.
int show_entry(const data* table, int n, int i, bool heading_attr) {
    if (i < 0 || i >= n) {
        conio::cprintf("%39s", "");
        return 1;
    }
    const data& d = table[i];
    if (is_heading(d)) {
        if (heading_attr) conio::textattr(tool::BOXHI);
        conio::cprintf("%-39.39s", d.s + 1);
        return 1;
    }
    conio::textattr(tool::BOX);
    char value[64];
    int w = std::snprintf(value, sizeof value, "%8.3f", static_cast<double>(d.x));
    int room = w < NAME_LEN ? NAME_LEN - w : 0;
    char line[128];
    std::snprintf(line, sizeof line, "%-*.*s%s", room, room, d.s, value);
    conio::cprintf("%-39.39s", line);
    return 0;
}

}  // namespace

bool is_heading(const data& d) { return d.s && d.s[0] == '{'; }

int read_watt1(const char* path) {
    auto start = [] { ndensity = nspheat = nconduc = nfusion = 0; };
    return read_lines(path, names1, MAX_MATERIALS, 4, start, [](char* name, const float* v) {
        // A 0 keeps the material out of that list.
        if (v[0] > 0.001f) append(density, ndensity, name, v[0]);
        if (v[1] > 0.001f) append(spheat, nspheat, name, v[1]);
        if (v[2] > 0.001f) append(conduc, nconduc, name, v[2]);
        if (v[3] > 0.001f) append(fusion, nfusion, name, v[3]);
    });
}

int read_watt2(const char* path) {
    return read_lines(
        path, names2, MAX_SURFACES, 1, [] { nemiss = 0; },
        [](char* name, const float* v) { append(emiss, nemiss, name, v[0]); });
}

void get_tables() {
    load("watt1.dat", read_watt1, "WATT1.DAT");
    load("watt2.dat", read_watt2, "WATT2.DAT");
}

void reset_tables() {
    names1.free_all();
    names2.free_all();
    ndensity = nspheat = nconduc = nfusion = nemiss = 0;
    for (data* t : {density, spheat, conduc, fusion})
        for (int i = 0; i < MAX_MATERIALS; ++i) t[i] = {};
    for (data& d : emiss) d = {};
    find_table_file = platform::find_data_file;
}

int show_density(int i) { return show_entry(density, ndensity, i, true); }
int show_spheat(int i) { return show_entry(spheat, nspheat, i, true); }
int show_conduc(int i) { return show_entry(conduc, nconduc, i, true); }
int show_latht(int i) { return show_entry(fusion, nfusion, i, true); }
// Headings here keep the attribute of the line drawn before them.
int show_emiss(int i) { return show_entry(emiss, nemiss, i, false); }

}  // namespace watt
