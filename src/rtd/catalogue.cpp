#include "rtd/catalogue.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "tool/box.h"
#include "tool/datafile.h"
#include "tool/scan.h"
#include "tool/temperature.h"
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

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Copies at most max bytes of s[from, to).
void copy_cut(char* dest, const std::string& s, size_t from, size_t to, size_t max) {
    size_t n = 0;
    while (from + n < to && n < max) {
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

// "" with the fields, or why the line cannot be read, which ends the
// catalogue. A line of blanks is passed over (blank is set).
std::string scan_line(const std::string& line, Fields& out, bool& blank) {
    Scanner sc{line};
    sc.skip_blanks();
    blank = sc.p == line.size();
    if (blank) return "";
    size_t comma = line.find(',', sc.p);
    if (comma == std::string::npos) return "no comma after the code";
    if (comma == sc.p) return "no code before the first comma";
    copy_cut(out.code, line, sc.p, comma, CODE_MAX);
    sc.p = comma + 1;
    struct Number {
        const char* name;
        float* real;
        long* integer;
    };
    const Number numbers[] = {{"R0", &out.r0, nullptr},
                              {"TCR", &out.tcr, nullptr},
                              {"min", nullptr, &out.min},
                              {"max", nullptr, &out.max}};
    for (const Number& n : numbers) {
        if (n.real ? !sc.real(*n.real) : !sc.integer(*n.integer)) return std::string(n.name) + " is not a number";
        if (!sc.comma()) return std::string("no comma after ") + n.name;
    }
    char desc[DESC_MAX + 1];
    copy_cut(desc, line, sc.p, line.size(), DESC_MAX);
    out.desc = desc;
    return "";
}

// Why the curve bound for this line cannot serve its range, or "" when it
// can: both ends within the curve, and the low end within the 9999 Ω that
// a page shows (above it every cell would be blank).
std::string range_refusal(int16_t type, const Fields& f) {
    double low = 0.0;
    if (!curve_covers(type, f.tcr, f.r0, static_cast<int16_t>(f.min), static_cast<int16_t>(f.max), &low))
        return "range runs beyond the curve";
    if (low > PAGE_OHMS_MAX) return "above 9999 ohms at min";
    return "";
}

}  // namespace

bool curve_covers(int16_t type, float tcr, float r0, int16_t min, int16_t max, double* low_ohms) {
    const void* coeffs = nullptr;
    fnptr temperature = nullptr, resistance = nullptr;
    const int16_t bound = calc_table_type;  // the binding in force is not this table's business
    assign_equation(type, tcr, &coeffs, &temperature, &resistance);
    calc_table_type = bound;
    if (!resistance) return false;
    auto at = [&](int16_t fahrenheit) { return resistance(tool::fahrenheit_to_celsius(fahrenheit), tcr, coeffs, r0); };
    const double low = at(min), high = at(max);
    if (low_ohms) *low_ohms = low;
    return low >= 0.0 && high >= 0.0;
}

std::string tcr_refusal(int16_t type, float tcr) {
    if (type == TYPE_PT || type == TYPE_ITS) {
        if (!tool::within(tcr, PT_TCR_LOWEST, PT_TCR_HIGHEST)) return "platinum TCR must be 0.0037 to 0.004";
    } else if (!(tcr > TCR_CUSTOM && tcr < 1.0f)) {
        // At most 1e-5 is shown as a custom TCR; 1 or more takes more than
        // the seven columns of the chooser line.
        return "TCR must be above 0.00001 and below 1";
    }
    if (!curve_fits(type, tcr)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(tcr));
        const char* family = type == TYPE_NIFE ? "nickel-iron" : type == TYPE_NI ? "nickel" : "copper";
        return std::string("TCR ") + text + " fits no " + family + " curve";
    }
    return "";
}

namespace {

// Why a readable line cannot be a catalogue table, or "" when it can.
std::string refusal(const Fields& f) {
    int16_t type = table_type_of(f.code, -1);
    if (type < 0) return "code must start with P, C, F, N or H";
    size_t len = std::strlen(f.code);
    if (f.code[1] == 'X' || f.code[len - 1] == 'X') return "codes with X are kept for custom tables";
    for (int i = 0; i < ntables; ++i)
        if (std::strcmp(table_list[i].code, f.code) == 0) return std::string("code ") + f.code + " is already in use";
    if (!tool::within(f.r0, R0_LOWEST, R0_HIGHEST)) return "R0 must be 0.99 to 6000 ohms";
    std::string tcr = tcr_refusal(type, f.tcr);
    if (!tcr.empty()) return tcr;
    if (f.min < INT16_MIN || f.min > INT16_MAX || f.max < INT16_MIN || f.max > INT16_MAX)
        return "range end out of bounds";
    if (f.min >= f.max) return "min must be below max";
    return range_refusal(type, f);
}

void free_descriptions() {
    for (table& tb : table_list) {
        std::free(tb.desc);
        tb = table{};
    }
}

// The note: the line that ended the reading first, then the lines left out.
void write_note(int stop_line, const std::string& stop_reason, int refused, int first_refused,
                const std::string& refused_reason) {
    std::string note;
    if (stop_line > 0) {
        note = "OHMTABLE.DAT reading stopped at line " + std::to_string(stop_line) + ": " + stop_reason;
        if (refused > 0) note += "; " + std::to_string(refused) + " left out";
        note += ".";
    } else if (refused > 0) {
        note = "OHMTABLE.DAT line " + std::to_string(first_refused);
        if (refused > 1) note += " (+" + std::to_string(refused - 1) + ")";
        note += " left out: " + refused_reason + ".";
    }
    copy_cut(catalogue_note, note, 0, note.size(), sizeof catalogue_note - 1);
}

}  // namespace

int read_tables(const char* path) {
    free_descriptions();
    ntables = 0;
    cust = 1;
    catalogue_note[0] = '\0';
    std::vector<std::string> lines;
    int got = tool::read_data_lines(path, lines);
    if (got < 0) return got;

    int refused = 0, first_refused = 0, stop_line = 0;
    std::string refused_reason, stop_reason;
    for (size_t i = 0; i < lines.size() && ntables < MAX_TABLES; ++i) {
        const int lineno = static_cast<int>(i) + 1;
        Fields fields;
        bool blank = false;
        std::string unreadable = scan_line(lines[i], fields, blank);
        if (blank) continue;
        if (!unreadable.empty()) {
            stop_line = lineno;
            stop_reason = unreadable;
            break;
        }
        std::string why = refusal(fields);
        if (!why.empty()) {
            if (refused++ == 0) {
                first_refused = lineno;
                refused_reason = why;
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
    cust = static_cast<int16_t>(ntables + 1);
    write_note(stop_line, stop_reason, refused, first_refused, refused_reason);
    return ntables;
}

std::string load_catalogue() {
    std::string path = find_catalogue_file("ohmtable.dat");
    std::string problem = tool::data_file_problem(path.empty() ? tool::DATA_CANNOT_OPEN : read_tables(path.c_str()),
                                                  "OHMTABLE.DAT");
    // With no table at all, the note says why the lines were not taken.
    if (!problem.empty() && catalogue_note[0]) problem = problem + " " + catalogue_note;
    return problem;
}

void get_tables() {
    std::string problem = load_catalogue();
    if (!problem.empty()) tool::fatal_exit(problem.c_str(), "  Press a key to exit ...");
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

const char* element_of(const char* code) {
    switch (code[0]) {
    case 'P': return "Platinum";
    case 'C': return "Copper";
    case 'F': return "Nickel-Iron";
    case 'N': return "Nickel";
    case 'H': return "Honeywell";
    default: return "";
    }
}

double round_half_away(double x) { return x > 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

namespace {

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
    return static_cast<int16_t>(round_half_away(tool::fahrenheit_to_celsius(temp)));
}

float convert_to_unit(int16_t f) {
    if (curset.type == 0) {
        if (curset.unit == 'F') return f;
        return static_cast<float>(round_half_away(tool::fahrenheit_to_celsius(f)));
    }
    // No table or no equations bound yet: the error value, as out of domain.
    if (t < 0 || t >= TABLE_SLOTS || !curset.rtd_resistance) return static_cast<float>(NO_RESISTANCE);
    const table& tb = table_list[t];
    return static_cast<float>(curset.rtd_resistance(tool::fahrenheit_to_celsius(f), tb.tcr, curset.coeff, tb.r0));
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
