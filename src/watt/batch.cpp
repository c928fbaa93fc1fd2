#include "watt/batch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>

#include "dialogs/batch_file.h"
#include "platform/terminal_options.h"
#include "dialogs/filename.h"
#include "dialogs/printer_settings.h"
#include "tool/batch_output.h"
#include "tool/options.h"
#include "tool/records.h"
#include "tool/shown_text.h"
#include "watt/batch_values.h"
#include "watt/calc.h"
#include "watt/heater.h"
#include "watt/heater_batch.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/report.h"
#include "watt/screen.h"
#include "watt/totals.h"
#include "watt/units.h"
#include "watt/wat_file.h"

namespace watt {

namespace {

// The printer settings' limits on characters per line.
constexpr long MIN_WIDTH = 50, MAX_WIDTH = 999;

[[noreturn]] void usage(const std::string& m) { tool::stop_usage("watt", m); }
[[noreturn]] void bad(const std::string& m) { tool::stop_bad(m); }

struct Request {
    std::string file, output;
    bool report = false, totals = false, recalc = false;
    std::optional<std::string> format;
    std::optional<long> width;
    bool heater = false, heatup = false;
    heater_overrides settings;
    heatup_request curve;
    std::vector<std::string> given;  // the options given, as written
};

using Option = tool::BatchOption<Request>;
using Value = tool::OptionValue;

// A number from lo to hi (above lo when open), or the run stops naming the
// option.
double number_in(const Value& v, double lo, double hi, const std::string& what, bool open = false) {
    double x = 0;
    if (!tool::parse_number(v.text, x) || x < lo || (open && x == lo) || x > hi)
        bad(v.name + " needs " + what + ", not '" + tool::shown_arg(v.text) + "'");
    return x;
}

constexpr Option OPTIONS[] = {
    {.name = "--report",
     .help = "the printed report, as the .PRT file (the default)",
     .set = [](Request& q, const Value&) { q.report = true; }},
    {.name = "--width",
     .value = "N",
     .help = "characters per line of the report, 50 to 999\n"
             "(default: the worksheet's printer setting)",
     .set =
         [](Request& q, const Value& v) {
             long n = 0;
             if (!tool::parse_whole(v.text, n) || n < MIN_WIDTH || n > MAX_WIDTH)
                 bad("--width needs a whole number of characters from " + std::to_string(MIN_WIDTH) + " to " +
                     std::to_string(MAX_WIDTH));
             q.width = n;
         }},
    {.name = "--format",
     .value = "F",
     .help = "text (the report), or csv, tsv or json: every column's\n"
             "rows and the three totals under fixed keys, in the\n"
             "units the keys name (ambient_temp_f, mass_lb, heat_w);\n"
             "with --heater text or json, with --heatup csv, json or svg",
     .set = [](Request& q, const Value& v) { q.format = v.text; }},
    {.name = "--totals",
     .help = "just the three totals (text, csv, tsv or json)",
     .set = [](Request& q, const Value&) { q.totals = true; }},
    {.name = "--recalc",
     .help = "recalculate every column first (default: the saved values)",
     .set = [](Request& q, const Value&) { q.recalc = true; }},
    {.name = "--output",
     .value = "FILE",
     .help = "write to FILE instead of standard output (- for it)",
     .set = [](Request& q, const Value& v) { q.output = v.text; }},
    {.name = "--heater",
     .help = "the heater for the total: rating, current, resistance,\n"
             "watt density, next common size (the worksheet's heater\n"
             "settings, or these options for this run)",
     .set = [](Request& q, const Value&) { q.heater = true; }},
    {.name = "--margin",
     .value = "PCT",
     .help = "safety margin added to the total, 0 to 100",
     .set = [](Request& q, const Value& v) {
         q.settings.margin = number_in(v, 0, MARGIN_MAX, "a margin in percent from 0 to 100");
     }},
    {.name = "--volts",
     .value = "V",
     .help = "supply voltage, line to line for three-phase, 1 to 50000",
     .set = [](Request& q, const Value& v) {
         q.settings.volts = number_in(v, VOLTS_MIN, VOLTS_MAX, "a voltage from 1 to 50000");
     }},
    {.name = "--phase",
     .value = "PHASE",
     .help = "1 (single phase), or three-phase: 3wye (the elements\n"
             "from line to neutral) or 3delta (from line to line)",
     .set =
         [](Request& q, const Value& v) {
             if (v.text == "1") q.settings.phase = PHASE_SINGLE;
             else if (v.text == "3wye") q.settings.phase = PHASE_WYE;
             else if (v.text == "3delta") q.settings.phase = PHASE_DELTA;
             else usage("--phase is 1, 3wye or 3delta");
         }},
    {.name = "--elements",
     .value = "N",
     .help = "number of heating elements, 1 to 999",
     .set =
         [](Request& q, const Value& v) {
             long n = 0;
             if (!tool::parse_whole(v.text, n) || n < 1 || n > ELEMENTS_MAX)
                 bad("--elements needs a whole number from 1 to " + std::to_string(ELEMENTS_MAX) + ", not '" +
                     tool::shown_arg(v.text) + "'");
             q.settings.elements = static_cast<int16_t>(n);
         }},
    {.name = "--element-area",
     .value = "A",
     .help = "heated surface of one element, in the square of the\n"
             "worksheet's dimension unit (ft2, in2 or cm2)",
     .set = [](Request& q, const Value& v) {
         number_in(v, 0, 1e12, "an area above 0", true);
         q.settings.element_area = v.text;
     }},
    {.name = "--heatup",
     .help = "the heat-up curve: temperature against time from the\n"
             "initial temperature, for both models of the losses",
     .set = [](Request& q, const Value&) { q.heatup = true; }},
    {.name = "--watts",
     .value = "P",
     .help = "installed power of the heat-up curve (default: the rating)",
     .set = [](Request& q, const Value& v) {
         q.curve.watts = number_in(v, 0, 1e9, "a power in watts above 0, up to 1e9", true);
     }},
    {.name = "--model",
     .value = "M",
     .help = "linear (losses in proportion to the rise) or columns\n"
             "(each loss column at its temperature); default: both",
     .set =
         [](Request& q, const Value& v) {
             if (v.text == "linear") q.curve.model = loss_model::linear;
             else if (v.text == "columns") q.curve.model = loss_model::columns;
             else usage("--model is linear or columns");
         }},
    {.name = "--unit",
     .value = "F|C",
     .help = "the curve's temperature unit (default: the worksheet's)",
     .set =
         [](Request& q, const Value& v) {
             if (v.text == "F" || v.text == "f") q.curve.tempunit = 0;
             else if (v.text == "C" || v.text == "c") q.curve.tempunit = 1;
             else usage("--unit is F or C");
         }},
};

const std::vector<tool::OptionDoc>& option_docs() {
    static const std::vector<tool::OptionDoc> docs = tool::option_docs(OPTIONS);
    return docs;
}

// The options that only go with one of --heater and --heatup.
struct Belongs {
    const char* name;
    bool heater, heatup;
};
constexpr Belongs BELONGS[] = {
    {"--margin", true, true},  {"--volts", true, false}, {"--phase", true, false}, {"--elements", true, false},
    {"--element-area", true, false}, {"--watts", false, true}, {"--model", false, true}, {"--unit", false, true},
    {"--report", false, false}, {"--totals", false, false}, {"--width", false, false},
};

void check_heater_options(const Request& q) {
    if (q.heater && q.heatup) usage("give --heater or --heatup, not both");
    for (const Belongs& b : BELONGS) {
        if (std::find(q.given.begin(), q.given.end(), b.name) == q.given.end()) continue;
        if (q.heater && !b.heater) usage(std::string(b.name) + " does not go with --heater");
        if (q.heatup && !b.heatup) usage(std::string(b.name) + " does not go with --heatup");
        if (!q.heater && !q.heatup && (b.heater || b.heatup))
            usage(std::string(b.name) + " goes with " +
                  (b.heater && b.heatup ? "--heater or --heatup" : b.heater ? "--heater" : "--heatup"));
    }
}

Request parse(const std::vector<std::string>& args) {
    Request q;
    q.file = tool::scan_options(args, option_docs(), {"watt", "worksheet", false}, [&](size_t i, const Value& v) {
        OPTIONS[i].set(q, v);
        q.given.emplace_back(OPTIONS[i].name);
    });
    if (q.file.empty()) usage("no worksheet: give a .WAT file");
    check_heater_options(q);
    if (q.heater) {
        if (q.format && *q.format != "text" && *q.format != "json") usage("--format with --heater is text or json");
    } else if (q.heatup) {
        if (q.format == "csv") q.curve.format = curve_format::csv;
        else if (q.format == "json") q.curve.format = curve_format::json;
        else if (q.format == "svg") q.curve.format = curve_format::svg;
        else if (q.format) usage("--format with --heatup is csv, json or svg");
    } else {
        if (q.format && *q.format != "text" && !tool::record_format(*q.format))
            usage("--format is text, csv, tsv or json");
        if (q.format == "text") q.format.reset();
    }
    if (q.report && q.totals) usage("give --report or --totals, not both");
    if (q.report && q.format) usage("--report is the text report; --format csv, tsv or json writes the columns");
    if (q.width && (q.totals || q.format)) usage("--width shapes the text report only");
    return q;
}

void read_worksheet(const std::string& file) {
    std::string bytes, problem;
    if (!dialogs::read_batch_file(file, bytes, problem)) bad(problem);
    wat_contents c = live_wat();
    if (!decode_wat(bytes, c)) bad(tool::shown_arg(file) + " is not a Heater Sizer file");
    commit_wat(c);
}

// The machine-readable form: one ASCII key a quantity, the same whatever
// units the worksheet shows, its unit in the key: the program's stored
// units, so values go out at the precision they are kept in.
const char* const ROW_KEYS[NROWS] = {
    "description",        "ambient_temp_f",  "initial_temp_f",   "final_temp_f",
    "surface_area_ft2",   "config_factor",   "char_length_ft",   "air_velocity_ft_per_s",
    "flow_length_ft",     "path_length_in",  "conductivity",     "cond_area_ft2",
    "emissivity",         "mass_lb",         "specific_heat",    "latent_heat_btu_per_lb",
    "time_h",             "heat_w",
};

const char* type_key(int type) {
    switch (type) {
    case TYPE_CONVECTION: return "convection";
    case TYPE_CONDUCTION: return "conduction";
    case TYPE_RADIATION: return "radiation";
    case TYPE_PROCESS: return "process";
    case TYPE_WARMUP: return "warmup";
    default: return "";
    }
}

// A column's description whole, without its padding or control bytes.
std::string description(int j) {
    const col& c = column[j];
    return tool::without_controls(tool::trim_blanks(std::string_view(c.desc, strnlen(c.desc, sizeof c.desc))));
}

std::string row_text(int r, int j) { return r == ROW_LABEL ? description(j) : value_text(column[j].vars[r]); }

struct Total {
    const char* key;
    double value;
};
std::vector<Total> totals() { return {{"steady_state_w", ssheat}, {"warmup_w", wuheat}, {"total_w", totalheat}}; }

bool typed_heat(int j) { return column[j].autocalc != 1 && column[j].vars[ROW_HEAT] != BLANK; }

// The worksheet as the screen lays it out: a line per row, a field per
// column, then the totals.
void write_grid(tool::Output& out, tool::RecordFormat format) {
    std::vector<std::string> names = {"quantity"};
    for (int j = 0; j < ncol; ++j) names.push_back(std::to_string(j + 1));
    tool::RecordWriter w(out, format, names);
    std::vector<std::string> texts(static_cast<size_t>(ncol) + 1);
    std::vector<tool::Field> fields(texts.size());
    auto line = [&](bool numbers) {
        for (size_t i = 0; i < texts.size(); ++i) fields[i] = {texts[i], numbers && i > 0};
        w.row(fields.data(), fields.size());
    };
    texts[0] = "type";
    for (int j = 0; j < ncol; ++j) texts[static_cast<size_t>(j) + 1] = type_key(column[j].type);
    line(false);
    for (int r = 0; r < NROWS; ++r) {
        texts[0] = ROW_KEYS[r];
        for (int j = 0; j < ncol; ++j) texts[static_cast<size_t>(j) + 1] = row_text(r, j);
        line(r != ROW_LABEL);
    }
    texts[0] = "heat_typed";
    for (int j = 0; j < ncol; ++j) texts[static_cast<size_t>(j) + 1] = typed_heat(j) ? "yes" : "no";
    line(false);
    for (const Total& t : totals()) {
        texts.assign(texts.size(), "");
        texts[0] = t.key;
        texts[1] = value_text(t.value);
        line(true);
    }
    w.finish();
}

// ASCII names of the units the worksheet shows on the screen.
const char* const TEMP_UNITS[] = {"F", "C"};
const char* const DIM_UNITS[] = {"ft", "in", "cm"};
const char* const MASS_UNITS[] = {"lb", "kg"};
const char* const TIME_UNITS[] = {"s", "min", "h"};
const char* const VEL_UNITS[] = {"ft/s", "m/s", "mph"};

const char* unit_name(const char* const* names, int n, int16_t sel) { return names[sel >= 0 && sel < n ? sel : 0]; }

void write_json(tool::Output& out) {
    out.put("{\"worksheet\":");
    tool::put_json_string(out, worksheet_name());
    out.print(",\n\"display_units\":{\"temperature\":\"%s\",\"dimension\":\"%s\",\"mass\":\"%s\",\"time\":\"%s\","
              "\"velocity\":\"%s\"}",
              TEMP_UNITS[tempunit & 1], unit_name(DIM_UNITS, 3, dimunit), MASS_UNITS[massunit & 1],
              unit_name(TIME_UNITS, 3, timeunit), unit_name(VEL_UNITS, 3, velunit));
    out.put(",\n\"columns\":[");
    for (int j = 0; j < ncol; ++j) {
        const col& c = column[j];
        out.print("%s\n{\"column\":%d,\"type\":\"%s\"", j ? "," : "", j + 1, type_key(c.type));
        for (int r = 0; r < NROWS; ++r) {
            if (r != ROW_LABEL && !type_uses_row(c.type, r)) continue;
            out.print(",\"%s\":", ROW_KEYS[r]);
            tool::put_json_value(out, {row_text(r, j), r != ROW_LABEL});
        }
        out.put(typed_heat(j) ? ",\"heat_typed\":true}" : ",\"heat_typed\":false}");
    }
    out.put("\n],\n\"totals\":{");
    bool first = true;
    for (const Total& t : totals()) {
        out.print("%s\"%s\":", first ? "" : ",", t.key);
        first = false;
        tool::put_json_value(out, {value_text(t.value), true});
    }
    out.put("}}\n");
}

void write_totals(tool::Output& out, std::optional<tool::RecordFormat> format) {
    if (!format) {
        print_totals(out);
        return;
    }
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const Total& t : totals()) {
        names.push_back(t.key);
        texts.push_back(value_text(t.value));
    }
    tool::RecordWriter w(out, *format, names);
    w.row({{texts[0], true}, {texts[1], true}, {texts[2], true}});
    w.finish();
}

// The heater's figures or its heat-up curve, saved whole when to a file.
int run_heater(const Request& q, platform::OutStream& std_out, std::ostream& err) {
    std::string why;
    if (!apply_heater_overrides(q.settings, why)) bad(why);
    std::optional<heatup_problem> problem;
    if (q.heatup) {
        problem = heatup_problem_for(q.curve, why);
        if (!problem) bad(tool::shown_arg(q.file) + ": no heat-up curve: " + why);
    }
    tool::BatchOutput dest(std_out, false);
    if (!q.output.empty() && !dest.open_whole_file(q.output)) bad("cannot write " + tool::shown_arg(q.output));
    tool::Output& out = dest.out();
    std::string note;
    if (q.heatup)
        note = write_heatup(out, *problem, q.curve);
    else if (q.format == "json")
        write_heater_json(out);
    else
        write_heater_text(out);
    dest.finish_or_stop(q.output);
    if (!note.empty()) err << "watt: " << note << "\n";
    return 0;
}

int run(const std::vector<std::string>& args, platform::OutStream& std_out, std::ostream& err) {
    const Request q = parse(args);
    // Every run starts from a fresh program, whatever ran before it.
    reset_program();
    read_worksheet(q.file);
    if (q.recalc) recalc_all();
    if (q.heater || q.heatup) return run_heater(q, std_out, err);
    if (q.width) dialogs::printset.chars = static_cast<int16_t>(*q.width);

    const std::optional<tool::RecordFormat> format = q.format ? tool::record_format(*q.format) : std::nullopt;
    tool::BatchOutput dest(std_out, false);
    if (!q.output.empty() && !dest.open_file(q.output)) bad("cannot write " + tool::shown_arg(q.output));
    tool::Output& out = dest.out();
    if (q.totals)
        write_totals(out, format);
    else if (format == tool::RecordFormat::json)
        write_json(out);
    else if (format)
        write_grid(out, *format);
    else
        print_to_output(out);
    dest.finish_or_stop(q.output);
    return 0;
}

}  // namespace

bool batch_requested(int argc, char** argv) {
    return tool::batch_requested(argc, argv, tool::option_names(option_docs()));
}

const std::vector<tool::OptionDoc>& batch_options() { return option_docs(); }

std::string batch_options_help() { return tool::options_help(option_docs(), 19); }

int batch_main(const std::vector<std::string>& args, platform::OutStream& out, std::ostream& err) {
    return tool::run_batch("watt", err, [&] { return run(args, out, err); });
}

}  // namespace watt
