#include "rtd/catalogue.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/frontend.h"
#include "tool/box.h"
#include "tool/kbd.h"
#include "tool/toolkit.h"

namespace rtd {

namespace {

constexpr settings START_SETTINGS = {'C', 0, 1.0f, {0, 100}, 0, 0, nullptr, nullptr, nullptr};

}  // namespace

table table_list[TABLE_SLOTS];
uint16_t ntables = 0;
int16_t cust = 1;
int16_t t = 100;
int16_t table_type = 0;
char element[4] = "XX";
settings curset = START_SETTINGS;
char catalogue_note[76] = "";
std::string (*find_catalogue_file)(const std::string& name) = platform::find_data_file;

namespace {

// Longest line looked at; the rest of a longer one is passed over. A line
// beyond the hard limit (no line end in sight) ends the reading.
constexpr size_t LINE_KEEP = 1024;
constexpr long LINE_LIMIT = 1L << 20;

enum class Line { ok, blank, end };

// One line without its line end; false at the end of the file.
bool next_line(std::FILE* f, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    long n = 0;
    int c;
    while ((c = std::getc(f)) != EOF && c != '\n') {
        if (line.size() < LINE_KEEP) line.push_back(static_cast<char>(c));
        if (++n > LINE_LIMIT) {
            too_long = true;
            return true;
        }
    }
    if (c == EOF && n == 0) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Copies at most max bytes of s[from, to), stopping at a zero byte.
void copy_cut(char* dest, const std::string& s, size_t from, size_t to, size_t max) {
    size_t n = 0;
    while (from + n < to && n < max && s[from + n] != '\0') {
        dest[n] = s[from + n];
        ++n;
    }
    dest[n] = '\0';
}

// The fields of one line, in the layout "code, R0, TCR, min, max,description":
// blanks are skipped before each number and allowed before the comma after it.
struct Fields {
    char code[CODE_MAX + 1];
    float r0, tcr;
    long min, max;
    std::string desc;
};

struct Scanner {
    const std::string& s;
    size_t p = 0;

    void skip_blanks() {
        while (p < s.size() && is_blank(s[p])) ++p;
    }
    bool comma() {
        skip_blanks();
        if (p >= s.size() || s[p] != ',') return false;
        ++p;
        return true;
    }
    bool real(float& v) {
        skip_blanks();
        const char* start = s.c_str() + p;
        char* end = nullptr;
        v = std::strtof(start, &end);
        if (end == start) return false;
        p += static_cast<size_t>(end - start);
        return true;
    }
    // Decimal, 0x hexadecimal or 0 octal.
    bool integer(long& v) {
        skip_blanks();
        const char* start = s.c_str() + p;
        char* end = nullptr;
        errno = 0;
        v = std::strtol(start, &end, 0);
        if (end == start) return false;
        if (errno == ERANGE) v = LONG_MAX;
        p += static_cast<size_t>(end - start);
        return true;
    }
};

// ok with the fields; blank for a line of blanks; end for a line that
// cannot be read (which ends the catalogue).
Line scan_line(const std::string& line, Fields& out) {
    Scanner sc{line};
    sc.skip_blanks();
    if (sc.p == line.size()) return Line::blank;
    size_t comma = line.find(',', sc.p);
    if (comma == std::string::npos || comma == sc.p) return Line::end;
    copy_cut(out.code, line, sc.p, comma, CODE_MAX);
    sc.p = comma + 1;
    if (!sc.real(out.r0) || !sc.comma() || !sc.real(out.tcr) || !sc.comma() || !sc.integer(out.min) ||
        !sc.comma() || !sc.integer(out.max) || !sc.comma())
        return Line::end;
    char desc[DESC_MAX + 1];
    copy_cut(desc, line, sc.p, line.size(), DESC_MAX);
    out.desc = desc;
    return Line::ok;
}

// Why a readable line cannot be a catalogue table, or "" when it can.
std::string refusal(const Fields& f) {
    int16_t type = table_type_of(f.code, -1);
    if (type < 0) return "code must start with P, C, F, N or H";
    size_t len = std::strlen(f.code);
    if (f.code[1] == 'X' || f.code[len - 1] == 'X') return "codes with X are kept for custom tables";
    for (int i = 0; i < ntables; ++i)
        if (std::strcmp(table_list[i].code, f.code) == 0) return std::string("code ") + f.code + " is already in use";
    if (!(f.r0 > 0.0f) || !std::isfinite(f.r0)) return "R0 must be above 0";
    if (!std::isfinite(f.tcr)) return "TCR is not a number";
    if (f.min < INT16_MIN || f.min > INT16_MAX || f.max < INT16_MIN || f.max > INT16_MAX)
        return "range end out of bounds";
    if (!curve_fits(type, f.tcr)) {
        char tcr[32];
        std::snprintf(tcr, sizeof tcr, "%g", static_cast<double>(f.tcr));
        const char* family = type == TYPE_NIFE ? "nickel-iron" : type == TYPE_NI ? "nickel" : "copper";
        return std::string("TCR ") + tcr + " fits no " + family + " curve";
    }
    return "";
}

void free_descriptions() {
    for (table& tb : table_list) {
        std::free(tb.desc);
        tb = table{};
    }
}

}  // namespace

int read_tables(const char* path) {
    free_descriptions();
    ntables = 0;
    cust = 1;
    catalogue_note[0] = '\0';
    std::FILE* f = std::fopen(path, "r");
    if (!f) return -1;

    std::string line;
    bool too_long = false;
    int lineno = 0, refused = 0, first_line = 0;
    std::string first_reason;
    while (ntables < MAX_TABLES && next_line(f, line, too_long) && !too_long) {
        ++lineno;
        Fields fields;
        Line kind = scan_line(line, fields);
        if (kind == Line::blank) continue;
        if (kind == Line::end) break;
        std::string why = refusal(fields);
        if (!why.empty()) {
            if (refused++ == 0) {
                first_line = lineno;
                first_reason = why;
            }
            continue;
        }
        table& tb = table_list[ntables];
        std::memcpy(tb.code, fields.code, sizeof tb.code);
        tb.r0 = fields.r0;
        tb.tcr = fields.tcr;
        tb.min = static_cast<int16_t>(fields.min);
        tb.max = static_cast<int16_t>(fields.max);
        tb.desc = static_cast<char*>(tool::malloc1(fields.desc.size() + 1));
        std::memcpy(tb.desc, fields.desc.c_str(), fields.desc.size() + 1);
        ++ntables;
    }
    std::fclose(f);
    cust = static_cast<int16_t>(ntables + 1);

    if (refused > 0) {
        std::string note = "OHMTABLE.DAT line " + std::to_string(first_line);
        if (refused > 1) note += " (+" + std::to_string(refused - 1) + ")";
        note += " left out: " + first_reason + ".";
        copy_cut(catalogue_note, note, 0, note.size(), sizeof catalogue_note - 1);
    }
    return ntables;
}

void get_tables() {
    std::string path = find_catalogue_file("ohmtable.dat");
    if (!path.empty() && read_tables(path.c_str()) >= 0) return;
    tool::fatal_exit("Cannot open data file OHMTABLE.DAT.", "  Press a key to exit ...");
}

int16_t table_type_of(const char* code, int16_t current) {
    switch (code[0]) {
    case 'P':
        return code[1] == 'I' ? TYPE_ITS : TYPE_PT;
    case 'C':
        return TYPE_CU;
    case 'F':
        return TYPE_NIFE;
    case 'N':
        return TYPE_NI;
    case 'H':
        return TYPE_H;
    default:
        return current;
    }
}

double round_half_away(double x) { return x > 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

namespace {

double fahrenheit_to_celsius(int16_t f) { return (f - 32) * 5.0 / 9.0; }

// A bound in the 16 bits of curset; an error value or overflow saturates.
int16_t to_bound(double v) {
    if (std::isnan(v)) return -1;
    if (v < INT16_MIN) return INT16_MIN;
    if (v > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(v);
}

}  // namespace

int16_t tconvert(int16_t temp, char unit) {
    if (unit == 'F') return temp;
    return static_cast<int16_t>(round_half_away(fahrenheit_to_celsius(temp)));
}

float convert_to_unit(int16_t f) {
    if (curset.type == 0) {
        if (curset.unit == 'F') return f;
        return static_cast<float>(round_half_away(fahrenheit_to_celsius(f)));
    }
    // No table or no equations bound yet: the error value, as out of domain.
    if (t < 0 || t >= TABLE_SLOTS || !curset.rtd_resistance) return static_cast<float>(NO_RESISTANCE);
    const table& tb = table_list[t];
    return static_cast<float>(curset.rtd_resistance(fahrenheit_to_celsius(f), tb.tcr, curset.coeff, tb.r0));
}

void set_min_max() {
    curset.min = to_bound(std::floor(convert_to_unit(curset.r.from)));
    curset.max = to_bound(std::ceil(convert_to_unit(curset.r.to)));
}

void reset_catalogue() {
    free_descriptions();
    ntables = 0;
    cust = 1;
    t = 100;
    table_type = 0;
    std::strcpy(element, "XX");
    curset = START_SETTINGS;
    catalogue_note[0] = '\0';
}

}  // namespace rtd
