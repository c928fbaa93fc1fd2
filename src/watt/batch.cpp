#include "watt/batch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>

#include "dialogs/batch_file.h"
#include "platform/terminal.h"
#include "dialogs/filename.h"
#include "dialogs/printer_settings.h"
#include "tool/batch_output.h"
#include "tool/options.h"
#include "tool/records.h"
#include "tool/shown_text.h"
#include "watt/calc.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/report.h"
#include "watt/screen.h"
#include "watt/totals.h"
#include "watt/units.h"
#include "watt/wat_file.h"

namespace watt {

namespace {

const std::vector<std::string> BATCH_OPTIONS = {"--report", "--format", "--totals", "--recalc", "--width", "--output"};

// The printer settings' limits on characters per line.
constexpr long MIN_WIDTH = 50, MAX_WIDTH = 999;

[[noreturn]] void usage(const std::string& m) { tool::stop_usage("watt", m); }
[[noreturn]] void bad(const std::string& m) { tool::stop_bad(m); }

struct Request {
    std::string file, output;
    bool report = false, totals = false, recalc = false;
    std::optional<tool::RecordFormat> format;  // none: text
    std::optional<long> width;
};

Request parse(const std::vector<std::string>& args) {
    tool::OptionScanner s(args);
    Request q;
    while (s.next()) {
        const std::string o = s.current();
        if (!s.is_option()) {
            if (!q.file.empty())
                usage("one worksheet only, not '" + tool::shown_arg(q.file) + "' and '" + tool::shown_arg(o) + "'");
            q.file = o;
            continue;
        }
        if (o == "--report" || o == "--totals" || o == "--recalc" || o == "--no-title") {
            if (s.has_inline_value()) usage("option " + o + " takes no value");
            (o == "--report" ? q.report : o == "--totals" ? q.totals : q.recalc) = true;
            continue;
        }
        if (o != "--color" && std::find(BATCH_OPTIONS.begin(), BATCH_OPTIONS.end(), o) == BATCH_OPTIONS.end())
            usage("unknown option '" + tool::shown_arg(o) + "'");
        if (o == "--color" && !s.has_inline_value()) usage("--color takes its mode after '=': --color=MODE");
        std::string v;
        if (!s.value(v) || v.empty()) usage("option " + o + " needs a value");
        long n = 0;
        if (o == "--color") {
            // Taken as the screen takes it, and then of no use here.
            if (!platform::parse_color_mode(v)) usage("unknown colour mode in '" + o + "=" + tool::shown_arg(v) + "'");
        } else if (o == "--format") {
            q.format = v == "text" ? std::nullopt : tool::record_format(v);
            if (v != "text" && !q.format) usage("--format is text, csv, tsv or json");
        } else if (o == "--width") {
            if (!tool::parse_whole(v, n) || n < MIN_WIDTH || n > MAX_WIDTH)
                bad("--width needs a whole number of characters from " + std::to_string(MIN_WIDTH) + " to " +
                    std::to_string(MAX_WIDTH));
            q.width = n;
        } else if (o == "--output") {
            q.output = v;
        }
    }
    if (q.file.empty()) usage("no worksheet: give a .WAT file");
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

// A stored value in its shortest exact form: a value typed in (kept at
// the precision of a float) as that float, a computed one as the double;
// "" for a row without a value.
std::string value_text(double v) {
    if (v == BLANK || v == NOT_USED || !std::isfinite(v)) return "";
    char s[40];
    const auto f = static_cast<float>(v);
    const std::to_chars_result r =
        static_cast<double>(f) == v ? std::to_chars(s, s + sizeof s, f) : std::to_chars(s, s + sizeof s, v);
    return std::string(s, r.ptr);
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
    tool::put_json_string(out, std::string(dialogs::fileset.file) + ".WAT");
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

int run(const std::vector<std::string>& args, platform::OutStream& std_out) {
    const Request q = parse(args);
    // Every run starts from a fresh program, whatever ran before it.
    reset_program();
    read_worksheet(q.file);
    if (q.recalc) recalc_all();
    if (q.width) dialogs::printset.chars = static_cast<int16_t>(*q.width);

    tool::BatchOutput dest(std_out, false);
    if (!q.output.empty() && !dest.open_file(q.output)) bad("cannot write " + tool::shown_arg(q.output));
    tool::Output& out = dest.out();
    if (q.totals)
        write_totals(out, q.format);
    else if (q.format == tool::RecordFormat::json)
        write_json(out);
    else if (q.format)
        write_grid(out, *q.format);
    else
        print_to_output(out, 0);
    dest.finish_or_stop(q.output);
    return 0;
}

}  // namespace

bool batch_requested(int argc, char** argv) { return tool::batch_requested(argc, argv, BATCH_OPTIONS); }

int batch_main(const std::vector<std::string>& args, platform::OutStream& out, std::ostream& err) {
    return tool::run_batch("watt", err, [&] { return run(args, out); });
}

}  // namespace watt
