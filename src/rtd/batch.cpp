/*
 * Answers RTD table requests from the command line, without the screen: prints a table, converts
 * values, checks a measurement against tolerance classes, lists the catalogue or fits calibration
 * points. The arguments become a Request, check refuses options that do not go together, and run
 * then binds a table and its settings before one writer produces the answer. Table, curve and
 * settings live in program-wide state (curset, t, table_list), so the writers depend on the
 * binding steps having run first and in order. Answers go to the output, notes and refused values
 * to err. Errors leave through usage and bad, which do not return, and batch_main settles the exit
 * status.
 */
#include "rtd/batch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>

#include "dialogs/batch_file.h"
#include "dialogs/own_file.h"
#include "platform/files.h"
#include "platform/terminal_options.h"
#include "platform/cp437.h"
#include "rtd/batch_fit.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/program.h"
#include "rtd/rtdpage.h"
#include "rtd/table_print.h"
#include "rtd/table_rows.h"
#include "rtd/table_rules.h"
#include "rtd/tbl_file.h"
#include "rtd/tolerance.h"
#include "tool/batch_output.h"
#include "tool/fixed.h"
#include "tool/fltpt.h"
#include "tool/options.h"
#include "tool/records.h"
#include "tool/shown_text.h"
#include "tool/temperature.h"

namespace rtd {

namespace {

constexpr int DEFAULT_DIGITS = 3;  // the screen's "%8.3f"
// With 15 decimals the longest finite double takes 309 digits, a point, 15 decimals and a sign,
// 326 characters, so the 400-character buffers below hold it. Raising this limit means checking
// those buffers again.
constexpr int MAX_DIGITS = 15;
// dR/dt of a Pt100 is 0.39 ohm per °C: three decimals would keep two digits.
constexpr int SLOPE_DIGITS = 5;

// Why the run cannot go on, with its exit status.
[[noreturn]] void usage(const std::string& m) { tool::stop_usage("rtd", m); }
[[noreturn]] void bad(const std::string& m) { tool::stop_bad(m); }

// The four-iterator form of equal also compares the lengths, so "C" does not match "Cx" and a
// shorter b is not read past its end. The casts are needed because toupper is undefined for a
// negative char.
bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// With none, the run prints a table, a check, a list or a fit's report.
enum class Convert { none, temperature, resistance };

// What the options asked for, filled by parse and only read afterwards. An optional or a vector
// left empty means that the option was not given, which check needs to know and which lets
// apply_settings keep the table's own setting.
struct Request {
    std::string table, file, output;
    std::optional<char> unit;
    std::optional<float> step;
    std::optional<long> from, to;
    // 0 puts temperature in the left column, 1 puts resistance there.
    std::optional<int16_t> type;
    std::optional<tool::RecordFormat> format;  // none: text
    std::optional<int> digits;
    Convert convert = Convert::none;
    // In the order given; "-" stands for the lines of standard input, read at that place in the
    // order.
    std::vector<std::string> values;
    std::optional<double> r0;
    // Each is either empty or complete: three numbers for cvd, four for its.
    std::vector<double> cvd, its;
    bool list = false;
    const tolerance_class* tolerance = nullptr;  // --tolerance: its columns
    bool sensitivity = false;
    std::vector<double> check;                   // --check: t, R
    const tolerance_class* check_class = nullptr;  // --class; none: each
    bool film = false;
    std::optional<double> leads, imbalance;  // two-wire loop, three-wire imbalance
    std::string fit, save_tbl;  // points to fit ("-": standard input); table file to write
    std::optional<fit_model> model;
    std::optional<double> r_tpw;
};

using Option = tool::BatchOption<Request>;
using Value = tool::OptionValue;

// The file an option names: an empty name is refused.
const std::string& file_value(const Value& v) {
    if (v.text.empty()) usage("option " + std::string(v.name) + " needs a value");
    return v.text;
}

// The first value, then those after it that are numbers or "-".
void take_values(Request& q, const Value& v, Convert kind) {
    // A repeated option of the same kind adds its values to the list; the other kind is refused,
    // because one run has one direction and one set of column names.
    if (q.convert != Convert::none && q.convert != kind) usage("--temperature and --resistance cannot be mixed");
    q.convert = kind;
    q.values.push_back(v.text);
    // With --temperature=20 the value is just what follows the sign, and the next word is left to
    // the parser.
    if (v.args.has_inline_value()) return;
    std::string next;
    double x;
    // Peeking before skipping leaves the first word that is no number for the parser:
    // "--temperature 10 20 a.tbl" takes 10 and 20 and keeps a.tbl as the table file. The first
    // value is taken untested, and convert_one reports it if it is no number.
    while (v.args.peek(next) && (next == "-" || tool::parse_number(next, x))) {
        q.values.push_back(next);
        v.args.skip();
    }
}

// Does not return null, since usage ends the run; a null class in the Request therefore means that
// the option was not given.
const tolerance_class* class_named(const Value& v) {
    const tolerance_class* k = find_tolerance_class(v.text);
    if (!k) usage(v.name + " is a tolerance class: AA, A, B or C");
    return k;
}

// Takes either sign, because an imbalance can be negative; --leads adds its own test for a loop
// below 0.
double lead_ohms(const Value& v) {
    double x = 0;
    if (!tool::parse_number(v.text, x)) bad(v.name + " needs a number of ohms, not '" + tool::shown_arg(v.text) + "'");
    return x;
}

// The number stays in the unit as typed. It cannot be converted here, because --unit may come
// later on the command line; apply_settings does it once the unit is settled.
long range_end(const Value& v) {
    long n = 0;
    if (!tool::parse_whole(v.text, n)) bad(v.name + " needs a whole number, not '" + tool::shown_arg(v.text) + "'");
    return n;
}

// The one list behind parsing, the help text and batch_requested, so a new option is added here
// alone. A setter sees only its own value and may run before or after the others; rules between
// options therefore belong in check. An entry without .value is a flag.
constexpr Option OPTIONS[] = {
    {.name = "--table",
     .value = "CODE",
     .help = "the catalogue table CODE (see --list)",
     .set = [](Request& q, const Value& v) { q.table = v.text; }},
    {.name = "--list",
     .help = "the catalogue: code, element, R0, TCR, range, description",
     .set = [](Request& q, const Value&) { q.list = true; }},
    {.name = "--unit",
     .value = "C|F",
     .help = "temperature unit (default C, or the table file's)",
     .set =
         [](Request& q, const Value& v) {
             if (!same_letters(v.text, "C") && !same_letters(v.text, "F")) usage("--unit is C or F");
             // Stored in upper case, because the code below compares the unit with 'F' only.
             q.unit = static_cast<char>(std::toupper(static_cast<unsigned char>(v.text[0])));
         }},
    {.name = "--step",
     .value = "0.1|1|10",
     .help = "step of the left column (default 1)",
     .set =
         [](Request& q, const Value& v) {
             double x = 0;
             // Compared as a double before narrowing: the float nearest 0.1 is not equal to the
             // double 0.1, so the test would fail after the cast.
             if (!tool::parse_number(v.text, x) || (x != 0.1 && x != 1 && x != 10)) bad("--step is 0.1, 1 or 10");
             q.step = static_cast<float>(x);
         }},
    {.name = "--from",
     .value = "N",
     .help = "range in whole degrees of the unit (default the table's)",
     .set = [](Request& q, const Value& v) { q.from = range_end(v); }},
    {.name = "--to", .value = "N", .set = [](Request& q, const Value& v) { q.to = range_end(v); }},
    {.name = "--type",
     .value = "tr|rt",
     .help = "temperature to resistance (default) or the reverse",
     .set =
         [](Request& q, const Value& v) {
             if (v.text != "tr" && v.text != "rt") usage("--type is tr (temperature to resistance) or rt");
             q.type = v.text == "tr" ? 0 : 1;
         }},
    {.name = "--format",
     .value = "F",
     .help = "text (the single-column .RTD layout), csv, tsv or json",
     .set =
         [](Request& q, const Value& v) {
             if (v.text == "text") return;
             q.format = tool::record_format(v.text);
             if (!q.format) usage("--format is text, csv, tsv or json");
         }},
    {.name = "--digits",
     .value = "N",
     .help = "decimals of computed values in csv, tsv, json and\n"
             "conversions (default: the screen's)",
     .set =
         [](Request& q, const Value& v) {
             long n = 0;
             // The range is tested on the long, before the cast to int could change the number.
             if (!tool::parse_whole(v.text, n) || n < 0 || n > MAX_DIGITS)
                 bad("--digits needs a whole number from 0 to " + std::to_string(MAX_DIGITS));
             q.digits = static_cast<int>(n);
         }},
    {.name = "--output",
     .value = "FILE",
     .help = "write to FILE instead of standard output (- for it)",
     .set = [](Request& q, const Value& v) { q.output = file_value(v); }},
    {.name = "--temperature",
     .value = "V...",
     .help = "convert temperatures to resistances, as quick calc does;",
     .set = [](Request& q, const Value& v) { take_values(q, v, Convert::temperature); }},
    {.name = "--resistance",
     .value = "V...",
     .help = "or resistances to temperatures; - reads one a line",
     .set = [](Request& q, const Value& v) { take_values(q, v, Convert::resistance); }},
    {.name = "--r0",
     .value = "X",
     .help = "custom R0, 0.99 to 6000 ohms",
     .set =
         [](Request& q, const Value& v) {
             double x = 0;
             if (!tool::parse_number(v.text, x)) bad("--r0 needs a number, not '" + tool::shown_arg(v.text) + "'");
             q.r0 = x;
         }},
    {.name = "--cvd",
     .value = "A,B,C",
     .help = "custom Callendar-Van Dusen coefficients",
     .set =
         [](Request& q, const Value& v) {
             if (!tool::parse_numbers(v.text, 3, q.cvd)) bad("--cvd needs three numbers A,B,C");
         }},
    {.name = "--its90",
     .value = "A4,B4,A8,B8",
     .help = "custom ITS-90 deviation coefficients",
     .set =
         [](Request& q, const Value& v) {
             if (!tool::parse_numbers(v.text, 4, q.its)) bad("--its90 needs four numbers A4,B4,A8,B8");
         }},
    {.name = "--tolerance",
     .value = "CLASS",
     .help = "add the band of tolerance class AA, A, B or C\n"
             "(platinum tables) to each row, in degrees and ohms",
     .set = [](Request& q, const Value& v) { q.tolerance = class_named(v); }},
    {.name = "--sensitivity",
     .help = "add dR/dT, the ohms a degree is worth, to each row",
     .set = [](Request& q, const Value&) { q.sensitivity = true; }},
    {.name = "--check",
     .value = "T,R",
     .help = "whether the resistance R measured at T is within\n"
             "its class: exit status 0 within, 1 not, 2 no answer",
     .set =
         [](Request& q, const Value& v) {
             if (!tool::parse_numbers(v.text, 2, q.check)) bad("--check needs a temperature and a resistance T,R");
         }},
    {.name = "--class",
     .value = "CLASS",
     .help = "the class --check tests (default: each of them)",
     .set = [](Request& q, const Value& v) { q.check_class = class_named(v); }},
    {.name = "--film",
     .help = "a film element: the classes' ranges for film\n"
             "(default: those for wire-wound elements)",
     .set = [](Request& q, const Value&) { q.film = true; }},
    {.name = "--leads",
     .value = "OHMS",
     .help = "the loop of two-wire leads, taken off a measured\n"
             "resistance (--resistance, --check)",
     .set =
         [](Request& q, const Value& v) {
             q.leads = lead_ohms(v);
             if (*q.leads < 0) bad("--leads is the loop of both leads: 0 ohms or more");
         }},
    {.name = "--lead-imbalance",
     .value = "OHMS",
     .help = "what three-wire leads leave uncancelled, likewise",
     .set = [](Request& q, const Value& v) { q.imbalance = lead_ohms(v); }},
    {.name = "--fit",
     .value = "FILE",
     .help = "fit the calibration points in FILE (- for standard\n"
             "input), one t,R pair a line; prints the coefficients\n"
             "and residuals, or with --step, --from, --to or --type\n"
             "the table of the fitted curve",
     .set = [](Request& q, const Value& v) { q.fit = file_value(v); }},
    {.name = "--model",
     .value = "M",
     .help = "what --fit fits: cvd (default), its90-4, its90-7\n"
             "or its90-8 (ITS-90 deviation function of a subrange)",
     .set =
         [](Request& q, const Value& v) {
             fit_model m{};
             if (!parse_fit_model(v.text, m)) usage("--model is " + fit_model_names());
             q.model = m;
         }},
    {.name = "--r-tpw",
     .value = "X",
     .help = "the resistance measured at the water triple point,\n"
             "for an ITS-90 fit (default: fitted with the rest)",
     .set =
         [](Request& q, const Value& v) {
             double x = 0;
             // Written as !(x > 0) so that a NaN is refused too. Zero has to be refused because
             // fit_and_bind passes 0 for a resistance that was not given.
             if (!tool::parse_number(v.text, x) || !(x > 0))
                 bad("--r-tpw needs a resistance above 0, not '" + tool::shown_arg(v.text) + "'");
             q.r_tpw = x;
         }},
    {.name = "--save-tbl",
     .value = "FILE",
     .help = "also write the fitted curve as a table file the\n"
             "screen opens",
     .set = [](Request& q, const Value& v) { q.save_tbl = file_value(v); }},
};

// Built from OPTIONS on the first call and kept until the program ends, so the reference handed
// out by batch_options stays valid.
const std::vector<tool::OptionDoc>& option_docs() {
    static const std::vector<tool::OptionDoc> docs = tool::option_docs(OPTIONS);
    return docs;
}

// What parse_options returns is the table file, the one word that belongs to no option; check
// takes an empty name as no file given.
Request parse(const std::vector<std::string>& args) {
    Request q;
    q.file = tool::parse_options(args, OPTIONS, {"rtd", "table file", true}, q);
    return q;
}

// Holds the rules between options, tested once all are known so that their order on the command
// line does not matter. It looks only at the Request, before any table is loaded. --list and --fit
// return early, so the tests at the end concern runs that take their table from the catalogue or a
// file.
void check(const Request& q) {
    // These options ask for a table. After --fit they also decide between the fitted curve's table
    // and the report; run makes the same test, and the two must agree.
    const bool table_options = q.step || q.from || q.to || q.type;
    const bool custom = q.r0 || !q.cvd.empty() || !q.its.empty();
    const bool columns = q.tolerance || q.sensitivity;
    const bool leads = q.leads || q.imbalance;
    const bool checks = !q.check.empty();
    if (q.list) {
        if (!q.table.empty() || !q.file.empty() || table_options || custom || q.convert != Convert::none ||
            q.digits || columns || checks || q.check_class || q.film || leads || !q.fit.empty())
            usage("--list takes only --unit, --format and --output");
        return;
    }
    // Later code relies on this: lead_ohm returns whichever of the two is set.
    if (q.leads && q.imbalance) usage("give --leads (two wires) or --lead-imbalance (three), not both");
    if (q.check_class && !checks) usage("--class names the class --check tests");
    if (checks && (q.convert != Convert::none || table_options || columns))
        usage("--check takes one pair: no table or conversion with it");
    if (columns && q.convert != Convert::none) usage("--tolerance and --sensitivity add columns to a table");
    if (q.film && !q.tolerance && !checks) usage("--film goes with --tolerance or --check");
    if (leads && q.convert != Convert::resistance && !checks)
        usage("--leads and --lead-imbalance correct a measured resistance: give them with --resistance or --check");
    if (!q.fit.empty()) {
        if (!q.table.empty() || !q.file.empty() || custom)
            usage("--fit makes the table: it takes no --table, table file, --r0, --cvd or --its90");
        // The fit reads standard input to its end, which would leave nothing for the conversion.
        if (q.fit == "-" && std::find(q.values.begin(), q.values.end(), "-") != q.values.end())
            usage("--fit - and a conversion cannot both read standard input");
        // Without --model the fit is cvd, so --r-tpw alone is refused as well.
        if (q.r_tpw && q.model.value_or(fit_model::cvd) == fit_model::cvd)
            usage("--r-tpw belongs to an ITS-90 model (--model its90-4, its90-7 or its90-8)");
        // Without a table option --fit prints its report, which has no rows to add the columns to.
        if (columns && !table_options)
            usage("--tolerance and --sensitivity add columns to the fitted curve's table: give --step, --from, --to or --type");
        if (q.convert == Convert::none && !table_options && !checks && q.digits)
            usage("--digits shapes a table or a conversion, not the fit's report");
        return;
    }
    if (q.model || q.r_tpw || !q.save_tbl.empty()) usage("--model, --r-tpw and --save-tbl go with --fit");
    if (!q.table.empty() && !q.file.empty()) usage("give --table or a table file, not both");
    if (q.table.empty() && q.file.empty()) usage("no table: give --table CODE or a table file");
    if (!q.cvd.empty() && !q.its.empty()) usage("give --cvd or --its90, not both");
    if (q.convert != Convert::none && table_options)
        usage("--step, --from, --to and --type shape a table, not a conversion");
    // Conversions and checks use --digits in plain text too; only the text table has fixed
    // decimals.
    if (q.convert == Convert::none && !checks && q.digits && !q.format)
        usage("--digits needs --format csv, tsv or json (the text table has the screen's digits)");
}

// An exact match is looked for through the whole catalogue before letter case is ignored, so two
// codes that differ only in case can both be chosen. Within each pass the first match wins.
void choose_catalogue_table(const std::string& code) {
    int slot = -1;
    for (int i = 0; i < ntables && slot < 0; ++i)
        if (code == table_list[i].code) slot = i;
    for (int i = 0; i < ntables && slot < 0; ++i)
        if (same_letters(code, table_list[i].code)) slot = i;
    if (slot < 0) bad("no table " + tool::shown_arg(code) + " in the catalogue (rtd --list shows them)");
    make_current(slot);
}

// place_tbl decodes the bytes and finds the catalogue slot; only tbl_fault::ok gets as far as
// commit_tbl, because bad does not return.
void read_table_file(const std::string& file) {
    std::string bytes, problem;
    if (!dialogs::read_batch_file(file, bytes, problem)) bad(problem);
    tbl_contents c;
    int slot = 0;
    switch (place_tbl(bytes, c, slot)) {
    case tbl_fault::ok: break;
    case tbl_fault::not_a_table_file: bad(tool::shown_arg(file) + " is not a table file");
    case tbl_fault::not_in_catalogue:
        bad(tool::shown_arg(file) + ": table " + tool::shown_arg(c.code) + " is not in the catalogue");
    }
    commit_tbl(c, slot);
}

// Changes the table already chosen, so it runs after that choice and before anything reads the
// curve. check has refused --cvd together with --its90, and all three options with --fit, so at
// most one set of coefficients is applied and a fitted curve is left as it is.
void make_custom(const Request& q) {
    if (!q.cvd.empty()) {
        if (!cvd_in_range(q.cvd[0], q.cvd[1], q.cvd[2]))
            bad("--cvd values out of range: A 3.8E-3 to 4.0E-3, B -1E-6 to -1E-7, C -1E-11 to 0.1");
        use_custom_cvd(q.cvd[0], q.cvd[1], q.cvd[2]);
    }
    if (!q.its.empty()) {
        if (!its_in_range(q.its[0], q.its[1], q.its[2], q.its[3]))
            bad("--its90 values out of range: coefficients must be between -1 and 1");
        use_custom_its(q.its[0], q.its[1], q.its[2], q.its[3]);
    }
    // Unlike the coefficients, R0 has no separate range test here: use_custom_r0 both tests and
    // applies it.
    if (q.r0 && !use_custom_r0(*q.r0)) bad("--r0 must be from 0.99 to 6000 ohms");
}

// Puts the options over the settings that came with the table; what was not given keeps its value.
// The unit goes first, because the range's conversion reads curset.unit.
void apply_settings(const Request& q) {
    if (q.unit) curset.unit = *q.unit;
    if (q.type) curset.type = *q.type;
    if (q.step) curset.incr = *q.step;
    if (q.from || q.to) {
        // range_fahrenheit brings an end to the scale curset.r is kept in, so one given end can be
        // combined with the table's own other end. Both stay doubles until range_fault has seen
        // them, because converting a number too big for int16_t has no defined result.
        double from = q.from ? range_fahrenheit(*q.from, curset.unit) : curset.r.from;
        double to = q.to ? range_fahrenheit(*q.to, curset.unit) : curset.r.to;
        if (const char* fault = range_fault(from, to)) bad(std::string(tool::trim_blanks(fault)));
        curset.r = {static_cast<int16_t>(from), static_cast<int16_t>(to)};
    }
    set_min_max();
}

// Reads the unit in force, so it is right only after apply_settings.
std::string temperature_name() { return curset.unit == 'F' ? "temperature_F" : "temperature_C"; }

// The left value in its unit, as the messages name it (in ASCII, whatever
// the locale).
std::string left_value(float v) {
    char s[48];
    std::snprintf(s, sizeof s, "%.1f %s", static_cast<double>(v),
                  curset.type != 0 ? "ohms" : curset.unit == 'F' ? "degrees F" : "degrees C");
    return s;
}

// What --tolerance and --sensitivity add to each row of a table: the
// class's band in the unit shown and in ohms, and dR/dT in ohms per degree
// of the unit shown.
class RowExtras {
public:
    // Keeps a reference to the request, which must outlive this object, and takes the current
    // curve once. It must therefore be made after the table, its custom values and the settings
    // are in place.
    explicit RowExtras(const Request& q)
        : q_(q), curve_(current_curve()), build_(q.film ? element_build::film : element_build::wire_wound) {}

    // The band takes two columns and the slope one, in that order. names, headings, digits and
    // values all follow the same order, and MAX_EXTRAS must not be less than the largest size.
    size_t size() const { return (q_.tolerance ? 2 : 0) + (q_.sensitivity ? 1 : 0); }
    std::vector<std::string> names() const {
        const std::string u(1, curset.unit);
        std::vector<std::string> n;
        if (q_.tolerance) n.insert(n.end(), {"tolerance_" + u, "tolerance_ohm"});
        if (q_.sensitivity) n.push_back("dR_dT_ohm_per_" + u);
        return n;
    }
    // The text table's headings, each as wide as its column.
    std::string headings() const {
        std::string h;
        // Each heading is 12 characters: five blanks and seven signs for "±T (°F)", with ±, ° and
        // Ω counting as one each.
        if (q_.tolerance) h += curset.unit == 'F' ? "     ±T (°F)      ±R (Ω)"_cp : "     ±T (°C)      ±R (Ω)"_cp;
        if (q_.sensitivity) h += curset.unit == 'F' ? "  dR/dT Ω/°F"_cp : "  dR/dT Ω/°C"_cp;
        return h;
    }
    int digits(size_t i) const {
        if (q_.digits) return *q_.digits;
        // The slope, when asked for, is the last column: with the band beside it the size is 3, so
        // column 2 gets five decimals and columns 0 and 1 get three. --digits overrides both.
        return q_.sensitivity && i == size() - 1 ? SLOPE_DIGITS : DEFAULT_DIGITS;
    }
    // The row's values; has[i] false where it has none (no value in the
    // row, or a temperature outside the class's range).
    void values(float v, Cell cell, double right, double* x, bool* has) {
        for (size_t i = 0; i < size(); ++i) has[i] = false;
        if (cell != Cell::value) return;
        const bool f = curset.unit == 'F';
        // The temperature is the left value in a temperature table and the computed right value in
        // a reverse one.
        const double shown = curset.type == 0 ? static_cast<double>(v) : right;
        const double tc = f ? tool::fahrenheit_to_celsius(shown) : shown;
        // A band is divided by this and a slope multiplied by it: 0.3 °C becomes 0.54 °F, and 0.39
        // ohm per °C becomes about 0.217 ohm per °F.
        const double degree = f ? 5.0 / 9.0 : 1.0;  // °C in a degree of the unit shown
        const double slope = curve_slope(curve_, tc);
        size_t i = 0;
        if (q_.tolerance) {
            // The band in ohms is the band in degrees times the slope, so without a positive slope
            // there is no band. Such a row is not counted as outside either, since the class's
            // range is not the reason.
            if (class_defined_at(*q_.tolerance, build_, tc) && slope > 0) {
                const double band = class_band_c(*q_.tolerance, tc);
                x[0] = band / degree;
                x[1] = band * slope;
                has[0] = has[1] = true;
            } else if (slope > 0) {
                ++outside;
            }
            // Moves past both band columns even when they are empty, so that the slope stays in
            // its own column.
            i = 2;
        }
        if (q_.sensitivity && slope > 0) {
            x[i] = slope * degree;
            has[i] = true;
        }
    }
    // Rows with a value whose temperature is outside the class's range.
    size_t outside = 0;

private:
    const Request& q_;
    // A copy taken at construction, so it would not follow a later change of table.
    const curve curve_;
    const element_build build_;
};

constexpr size_t MAX_EXTRAS = 3;

// The rows of the screen's pages; a row the equations leave blank is an
// empty field.
TableRows write_rows(tool::Output& out, const Request& q, RowExtras& extras) {
    std::vector<std::string> names = {temperature_name(), "resistance_ohm"};
    // In a reverse table the left column is the resistance; the names swap because the cells below
    // are written left first.
    if (curset.type != 0) std::swap(names[0], names[1]);
    for (std::string& n : extras.names()) names.push_back(std::move(n));
    tool::RecordWriter w(out, *q.format, names, true);
    const int digits = q.digits.value_or(DEFAULT_DIGITS);
    // walk_rows hands over one row at a time and returns which rows were blank and where the table
    // was cut; write_table reports both.
    TableRows rows = walk_rows(out, [&](float v, Cell cell, double r) {
        // The fields below only point into these buffers, so they must stay alive until w.row has
        // run. 64 characters are enough for the left value: the largest float has 39 digits, and
        // it gets one decimal.
        char left[64], right[400], more[MAX_EXTRAS][400];
        // Always one decimal, which the 0.1 step needs; --digits applies to computed values only.
        const size_t n = tool::format_fixed(left, sizeof left, static_cast<double>(v), 1);
        const size_t m = cell == Cell::value ? tool::format_fixed(right, sizeof right, r, digits) : 0;
        // A finite value's fixed decimals are a number as JSON has it.
        tool::Field fields[2 + MAX_EXTRAS] = {{{left, n}, true, std::isfinite(v)},
                                              {{right, m}, true, m > 0 && std::isfinite(r)}};
        double x[MAX_EXTRAS];
        bool has[MAX_EXTRAS];
        extras.values(v, cell, r, x, has);
        for (size_t i = 0; i < extras.size(); ++i) {
            // x[i] is not initialised where has[i] is false, so it must not be formatted; the
            // field is then empty and not marked as a bare number.
            const size_t k = has[i] ? tool::format_fixed(more[i], sizeof more[i], x[i], extras.digits(i)) : 0;
            fields[2 + i] = {{more[i], k}, true, k > 0};
        }
        w.row(fields, 2 + extras.size());
    });
    w.finish();
    return rows;
}

// The text table: the single-column layout, the added columns 12
// characters wide after the pair.
TableRows print_rows(tool::Output& out, RowExtras& extras) {
    // Without added columns the screen's own layout is printed unchanged.
    if (extras.size() == 0) return print_single_column(out);
    constexpr int WIDTH = 12;
    // Printed where a row has no value, so that the columns after it stay in line. The assertion
    // keeps the blanks as long as WIDTH, with one more for the terminator.
    static constexpr char BLANKS[] = "            ";
    static_assert(sizeof BLANKS == WIDTH + 1);
    const ExtraColumns columns = {extras.headings(), [&](tool::Output& o, float v, Cell cell, double r) {
                                      double x[MAX_EXTRAS];
                                      bool has[MAX_EXTRAS];
                                      extras.values(v, cell, r, x, has);
                                      for (size_t i = 0; i < extras.size(); ++i) {
                                          char s[400];
                                          size_t k = has[i] ? tool::format_fixed(s, sizeof s, x[i],
                                                                                 extras.digits(i), WIDTH)
                                                            : 0;
                                          o.put(k > 0 ? std::string_view(s, k) : std::string_view(BLANKS, WIDTH));
                                      }
                                  }};
    return print_single_column(out, &columns);
}

// The table goes to out and the remarks about it to err, so a redirected table holds rows only.
// The remarks come afterwards because the counts exist only once the rows have been written; they
// do not change the exit status.
void write_table(tool::Output& out, const Request& q, std::ostream& err) {
    RowExtras extras(q);
    const TableRows rows = q.format ? write_rows(out, q, extras) : print_rows(out, extras);
    // A count above zero means that --tolerance was given, which makes the use of *q.tolerance
    // below valid.
    if (extras.outside > 0) {
        double from = 0, to = 0;
        const element_build build = q.film ? element_build::film : element_build::wire_wound;
        class_range(*q.tolerance, build, &from, &to);
        err << "rtd: class " << q.tolerance->name << " is defined from " << from << " to " << to
            << " degrees C for " << build_name(build) << " elements: " << extras.outside
            << (extras.outside == 1 ? " row outside it has" : " rows outside it have") << " no tolerance\n";
    }
    // A script is told which rows have no value and that the range it asked
    // for was not all written; the pages' limit is kept so that the rows
    // are the screen's.
    if (rows.blank.size() == 1)
        err << "rtd: the row at " << left_value(rows.blank.front())
            << " is left empty: the curve gives no value for it\n";
    else if (!rows.blank.empty())
        err << "rtd: " << rows.blank.size() << " rows are left empty, the first at " << left_value(rows.blank.front())
            << ": the curve gives no value for them\n";
    if (rows.cut)
        err << "rtd: the table stops before " << left_value(*rows.cut)
            << ": the screen's pages show no resistance above 9999 ohms\n";
}

// The converted value as text: the digits asked for, else quick calc's
// (which fit its 8-character field, and otherwise the table's three
// decimals: there is no field to overflow here).
std::string result_text(double y, const Request& q) {
    char s[400];
    if (q.digits) {
        tool::format_fixed(s, sizeof s, y, *q.digits);
    } else if (std::fabs(y) < QUICK_OVERFLOW) {
        // fltpt fills a field of fixed width; its padding is trimmed, since the value stands alone
        // here.
        tool::fltpt(y, s, QUICK_WIDTH, QUICK_ZERO, QUICK_OVERFLOW);
        return std::string(tool::trim_blanks(s));
    } else {
        tool::format_fixed(s, sizeof s, y, DEFAULT_DIGITS);
    }
    return s;
}

// The next line of in without its "\n", cut after MAX_LINE bytes (no
// number is that long, and a line of any length must not fill memory);
// false at the end of the input.
constexpr size_t MAX_LINE = 4096;
// Reads the stream's buffer directly, so the end of the input shows in the return value and not in
// the state of in. An empty line gives true with an empty string; a last line without "\n" is
// still delivered, and the next call returns false.
bool read_line(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    // Bytes past the limit are read and dropped, so the rest of an overlong line does not come
    // back as the next line.
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = sb->sbumpc())
        if (line.size() < MAX_LINE) line += static_cast<char>(c);
    return true;
}

// What the leads add to a measured resistance, when they are given.
std::optional<double> lead_ohm(const Request& q) { return q.leads ? q.leads : q.imbalance; }

// Writes one conversion; false when the value is refused (its result empty
// and the reason on err). A resistance is the measured one: with leads, the
// temperature is that of the element's own resistance, which is written
// beside it.
bool convert_one(const std::string& text, Convert kind, const Request& q, tool::Output& out,
                 tool::RecordWriter* w, std::ostream& err) {
    double x = 0, y = 0, sensor = 0;
    std::string input(tool::trim_blanks(text));
    bool ok = tool::parse_number(input, x);
    if (!ok) {
        err << "rtd: not a number: " << tool::shown_arg(text) << "\n";
        // The refused text as the answer's question, safe for the output.
        input = tool::shown_text(input, tool::arg_encoding(), tool::Encoding::cp437);
    } else {
        // A decimal comma is echoed as a point: "12,5" becomes "12.5", which can stand as a number
        // in the records.
        std::replace(input.begin(), input.end(), ',', '.');
        sensor = sensor_resistance(x, lead_ohm(q).value_or(0.0));
        // A temperature is converted as typed, while a resistance first loses what the leads add.
        // Both calls work in the unit in force, and both say no outside the table's range.
        if (!(kind == Convert::temperature ? quick_resistance(x, &y) : quick_temperature(sensor, &y))) {
            err << "rtd: " << input << ": value is out of table range\n";
            ok = false;
        } else if (kind == Convert::temperature && y < 0) {
            // An error value of the equations: no resistance is ever below 0.
            err << "rtd: " << input << ": the curve gives no resistance for this temperature\n";
            ok = false;
        }
    }
    // A refused value still gets its line or record, with an empty result, so the answers stay
    // matched to the inputs one to one.
    const std::string result = ok ? result_text(y, q) : "";
    // The sensor column is written under the same condition as its name in write_conversions;
    // change both together or the fields no longer fit the headings.
    if (w && lead_ohm(q)) {
        w->row({{input, true}, {ok ? result_text(sensor, q) : "", true}, {result, true}});
    } else if (w) {
        w->row({{input, true}, {result, true}});
    } else {
        out.put(result);
        out.put("\n");
    }
    return ok;
}

int write_conversions(tool::Output& out, const Request& q, std::ostream& err, std::istream& in) {
    std::optional<tool::RecordWriter> w;
    if (q.format) {
        std::vector<std::string> names = {temperature_name(), "resistance_ohm"};
        if (q.convert == Convert::resistance) std::swap(names[0], names[1]);
        // Goes between the measured resistance and the temperature, where convert_one writes it.
        if (lead_ohm(q)) names.insert(names.begin() + 1, "sensor_ohm");
        w.emplace(out, *q.format, names);
    }
    // One refused value makes the status 1 for the run, but the values after it are still
    // converted.
    int status = 0;
    for (const std::string& v : q.values) {
        if (v != "-") {
            if (!convert_one(v, q.convert, q, out, w ? &*w : nullptr, err)) status = 1;
            continue;
        }
        // Stops reading once the output has ended, so a long or endless input does not keep the
        // program running for nobody.
        for (std::string line; !out.ended() && read_line(in, line);) {
            // Lines from a DOS file end in "\r\n", and read_line removes only the "\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A blank line is skipped without an answer, unlike a refused one.
            if (tool::trim_blanks(line).empty()) continue;
            if (!convert_one(line, q.convert, q, out, w ? &*w : nullptr, err)) status = 1;
        }
    }
    if (w) w->finish();
    return status;
}

// A number with a sign and three decimals, or as --digits asks.
std::string signed_text(double x, const Request& q) {
    // What rounds to zero has no sign to show.
    const std::string v = tool::fixed_text_unsigned_zero(x, q.digits.value_or(DEFAULT_DIGITS));
    // -0.0004 at three decimals comes back as "0.000" and is shown as "+0.000"; -0.5 keeps its own
    // sign.
    return (v[0] == '-' ? "" : "+") + v;
}
std::string fixed_text(double x, const Request& q) { return tool::fixed_text(x, q.digits.value_or(DEFAULT_DIGITS)); }

// The measured pair of --check against its class, or against each class:
// 0 when it is within one that is defined at its temperature, else 1.
int write_check(tool::Output& out, const Request& q) {
    const bool f = curset.unit == 'F';
    const double shown_t = q.check[0], measured = q.check[1];
    // The class tests work in °C, but quick_resistance below takes the temperature in the unit
    // shown, so both are kept.
    const double tc = f ? tool::fahrenheit_to_celsius(shown_t) : shown_t;
    const double degree = f ? 5.0 / 9.0 : 1.0;
    const double sensor = sensor_resistance(measured, lead_ohm(q).value_or(0.0));
    const element_build build = q.film ? element_build::film : element_build::wire_wound;
    const curve c = current_curve();
    const std::string t_text = fixed_text(shown_t, q);
    const char u = curset.unit;

    std::vector<const tolerance_class*> classes;
    if (q.check_class) {
        classes.push_back(q.check_class);
    } else {
        for (const tolerance_class& k : tolerance_classes) classes.push_back(&k);
    }
    // The temperature within the table's own range, as quick calc takes it.
    double nominal = 0;
    // Serves only as a test of the range; the resistance printed is the one check_class finds.
    if (!quick_resistance(shown_t, &nominal) || nominal < 0) bad(t_text + ": value is out of table range");
    std::vector<class_check> results;
    // Every class is worked out before anything is written, so a failure here leaves no half
    // answer behind.
    for (const tolerance_class* k : classes) {
        class_check x{};
        if (!check_class(c, *k, build, tc, sensor, &x))
            bad("the curve of table " + std::string(table_list[t].code) + " gives no temperature for " +
                fixed_text(sensor, q) + " ohms");
        results.push_back(x);
    }

    std::optional<tool::RecordWriter> w;
    if (q.format)
        w.emplace(out, *q.format,
                  std::vector<std::string>{temperature_name(), "resistance_ohm", "sensor_ohm", "curve_ohm",
                                           "deviation_ohm", std::string("deviation_") + u, "class",
                                           std::string("tolerance_") + u, "tolerance_ohm", "defined", "within"});
    // The heading shows the curve's resistance and the deviation once, taken from the first
    // class's result; the lines after it give what differs between classes.
    const class_check& first = results.front();
    if (!w) {
        out.print("table %s at %s °%c: curve %s Ω, measured %s Ω"_cp, table_list[t].code, t_text.c_str(), u,
                  fixed_text(first.nominal_ohm, q).c_str(), fixed_text(measured, q).c_str());
        if (lead_ohm(q))
            out.print(", less %s Ω of leads: %s Ω"_cp, fixed_text(*lead_ohm(q), q).c_str(),
                      fixed_text(sensor, q).c_str());
        out.print("\ndeviation %s Ω, %s °%c\n"_cp, signed_text(first.deviation_ohm, q).c_str(),
                  signed_text(first.deviation_c / degree, q).c_str(), u);
    }
    // Stays 1 until a class both holds the value and is defined at the temperature. With all
    // classes tested one such class is enough: outside A but within B gives 0.
    int status = 1;
    for (size_t i = 0; i < results.size(); ++i) {
        const class_check& x = results[i];
        const tolerance_class& k = *classes[i];
        if (x.within && x.defined) status = 0;
        const std::string band = fixed_text(x.band_c / degree, q), band_ohm = fixed_text(x.band_ohm, q);
        if (w) {
            // Booleans are JSON's own words, bare like numbers.
            w->row({{t_text, true},
                    {fixed_text(measured, q), true},
                    {fixed_text(sensor, q), true},
                    {fixed_text(x.nominal_ohm, q), true},
                    {fixed_text(x.deviation_ohm, q), true},
                    {fixed_text(x.deviation_c / degree, q), true},
                    {k.name},
                    {band, true},
                    {band_ohm, true},
                    {x.defined ? "true" : "false", true, true},
                    {x.within ? "true" : "false", true, true}});
            // Each class is a record of its own that repeats the measurement; the text below is
            // for the other case only.
            continue;
        }
        out.print("class %-2s ±%s °%c ±%s Ω: "_cp, k.name, band.c_str(), u, band_ohm.c_str());
        if (x.defined) {
            out.put(x.within ? "within\n" : "outside\n");
            continue;
        }
        double from = 0, to = 0;
        // The class's limits are printed in °C even when the unit shown is °F.
        class_range(k, build, &from, &to);
        out.print("%s the band, but the class is not defined at %s °%c for %s elements (%g to %g °C)\n"_cp,
                  x.within ? "within" : "outside", t_text.c_str(), u, build_name(build), from, to);
    }
    if (w) w->finish();
    return status;
}

// Runs without a table bound, so the unit comes from the request, with C as default, and not from
// curset.
void write_list(tool::Output& out, const Request& q) {
    const char unit = q.unit.value_or('C');
    const std::string u(1, unit);
    std::optional<tool::RecordWriter> w;
    if (q.format)
        w.emplace(out, *q.format,
                  std::vector<std::string>{"code", "element", "r0_ohm", "tcr", "min_" + u, "max_" + u, "description"});
    for (int i = 0; i < ntables && !out.ended(); ++i) {
        const table& tb = table_list[i];
        char r0[32], tcr[32], min[16], max[16];
        std::snprintf(r0, sizeof r0, "%g", static_cast<double>(tb.r0));
        // A coefficient not above TCR_CUSTOM is no figure to show: the field stays empty in the
        // records, and the text line says "custom".
        if (tb.tcr > TCR_CUSTOM)
            std::snprintf(tcr, sizeof tcr, "%1.5f", static_cast<double>(tb.tcr));
        else
            tcr[0] = '\0';
        std::snprintf(min, sizeof min, "%d", tconvert(tb.min, unit));
        std::snprintf(max, sizeof max, "%d", tconvert(tb.max, unit));
        // The description's braces only switch the screen's highlight.
        std::string desc = tool::without_controls(tool::trim_blanks(tb.desc ? tb.desc : ""));
        std::erase_if(desc, [](char c) { return c == '{' || c == '}'; });
        if (w) {
            w->row({{tb.code}, {element_of(tb.code)}, {r0, true}, {tcr, true}, {min, true}, {max, true}, {desc}});
        } else {
            out.print("%-3s  %-11s %7s Ω  %-7s  %5s to %5s °%c  %s\n"_cp, tb.code, element_of(tb.code), r0,
                      tcr[0] ? tcr : "custom", min, max, unit, desc.c_str());
        }
    }
    if (w) w->finish();
}

// Fits the points of q.fit and binds the curve as the custom table.
fit_result fit_and_bind(const Request& q, std::istream& in) {
    std::string text, problem;
    if (q.fit == "-") {
        std::string line;
        while (read_line(in, line)) {
            text += line;
            text += '\n';
            // Tested after each line, so the text goes over the limit by at most one line, itself
            // cut at MAX_LINE.
            if (text.size() > dialogs::OWN_FILE_LIMIT) bad("the points on standard input are too long");
        }
    } else {
        platform::FileStatus st = platform::read_file(q.fit, dialogs::OWN_FILE_LIMIT, text);
        if (st == platform::FileStatus::too_large) bad(tool::shown_arg(q.fit) + " is too long for a list of points");
        if (st != platform::FileStatus::ok)
            bad("cannot read " + tool::shown_arg(q.fit) + ": " + dialogs::open_failure(st));
    }
    std::vector<fit_point> pts;
    const std::string where = q.fit == "-" ? "standard input" : tool::shown_arg(q.fit);
    // The settings are not applied yet, so the unit of the points comes straight from --unit, with
    // C as default.
    problem = parse_fit_points(text, q.unit.value_or('C'), pts);
    if (!problem.empty()) bad(where + ", " + problem);
    fit_result f{};
    // 0 stands for no measured resistance at the triple point; parsing has refused 0 as a real
    // value.
    problem = fit_points(q.model.value_or(fit_model::cvd), pts, q.r_tpw.value_or(0.0), f);
    if (!problem.empty()) bad("no fit: " + problem);
    problem = use_fit(f);
    if (!problem.empty()) bad("the fit cannot be the custom table: " + problem);
    return f;
}

// Called after apply_settings, so live_tbl is taken with this run's unit, step, direction and
// range in force.
void save_table_file(const std::string& name) {
    platform::FileStatus st = platform::save_file(name, encode_tbl(live_tbl()), platform::SaveMode::replace);
    if (st != platform::FileStatus::ok)
        bad("cannot write " + tool::shown_arg(name) + ": " + std::string(tool::trim_blanks(dialogs::save_failure(st))));
}

// The order matters: the options are judged before any file is read, the table is bound before its
// custom values and settings, and these are in place before a writer starts. The result is the
// exit status: 1 for a refused conversion or a failed check, 0 for the other answers.
int run(const std::vector<std::string>& args, platform::OutStream& std_out, std::ostream& err, std::istream& in) {
    const Request q = parse(args);
    check(q);
    // Every run starts from a fresh program, whatever ran before it.
    reset_program();
    std::string problem = load_catalogue();
    if (!problem.empty()) bad(problem);
    // Only a remark: the catalogue has loaded and the run goes on.
    if (catalogue_note[0]) err << "rtd: " << catalogue_note << "\n";

    std::optional<fit_result> fitted;
    if (!q.list) {
        if (!q.fit.empty())
            fitted = fit_and_bind(q, in);
        else if (!q.table.empty())
            choose_catalogue_table(q.table);
        else
            read_table_file(q.file);
        make_custom(q);
        // Tested after make_custom, which may have changed the curve. Both directions are
        // required, whichever one this run uses.
        if (!curset.rtd_resistance || !curset.rtd_temperature)
            bad(std::string("table ") + table_list[t].code + " has no curve this program knows");
        // Tested before any output is opened, so write_check and RowExtras apply the classes to
        // platinum curves only.
        if ((q.tolerance || !q.check.empty()) && !platinum_table())
            usage(std::string("tolerance classes are for platinum tables: table ") + table_list[t].code + " is " +
                  (element_of(table_list[t].code)[0] ? element_of(table_list[t].code) : "of another element") +
                  ", not platinum");
        apply_settings(q);
        if (!q.save_tbl.empty()) save_table_file(q.save_tbl);
    }
    // A fit with no conversion and no table option prints its coefficients. A check also leaves
    // this true, which is why the check's branch below comes first.
    const bool report = fitted && q.convert == Convert::none && !(q.step || q.from || q.to || q.type);

    // Looks at the values to convert only: a fit from standard input has already been read to its
    // end.
    const bool reads_input = std::find(q.values.begin(), q.values.end(), "-") != q.values.end();
    tool::BatchOutput dest(std_out, reads_input);
    // Opened only now, after the table has been read and the request accepted, so a run refused
    // earlier does not touch the output file.
    if (!q.output.empty() && !dest.open_file(q.output)) bad("cannot write " + tool::shown_arg(q.output));
    int status = 0;
    if (q.list)
        write_list(dest.out(), q);
    else if (!q.check.empty())
        status = write_check(dest.out(), q);
    else if (report)
        write_fit(dest.out(), *fitted, q.format);
    else if (q.convert != Convert::none)
        status = write_conversions(dest.out(), q, err, in);
    else
        write_table(dest.out(), q, err);
    // Closes the output after any of the writers; a failure here ends the run instead of returning
    // status.
    dest.finish_or_stop(q.output);
    return status;
}

}  // namespace

bool batch_requested(int argc, char** argv) {
    return tool::batch_requested(argc, argv, tool::option_names(option_docs()));
}

const std::vector<tool::OptionDoc>& batch_options() { return option_docs(); }

std::string batch_options_help() { return tool::options_help(option_docs(), 21); }

int batch_main(const std::vector<std::string>& args, platform::OutStream& out, std::ostream& err, std::istream& in) {
    // --check answers "not within" with status 1: a check that cannot be
    // answered at all (a bad file or value) must not read as that.
    const bool checks = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        // Matches "--check T,R" and "--check=T,R" but no longer name. The raw arguments are
        // searched because parsing itself may stop the run, before there is a Request to ask.
        return a == "--check" || a.starts_with("--check=");
    });
    return tool::run_batch("rtd", err, [&] {
        try {
            return run(args, out, err, in);
        } catch (tool::BatchStop& stop) {
            // Changes the exception in place, and the bare throw passes that same object on with
            // status 2. A plain "not within" is returned by run, not thrown, so it keeps status 1.
            if (checks && stop.status == 1) stop.status = 2;
            throw;
        }
    });
}

}  // namespace rtd
