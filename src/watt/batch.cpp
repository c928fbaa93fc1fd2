#include "watt/batch.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "dialogs/batch_file.h"
#include "platform/terminal_options.h"
#include "dialogs/filename.h"
#include "dialogs/printer_settings.h"
#include "tool/batch_output.h"
#include "tool/options.h"
#include "tool/records.h"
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
            if (!q.file.empty()) usage("one worksheet only, not '" + q.file + "' and '" + o + "'");
            q.file = o;
            continue;
        }
        if (o == "--report" || o == "--totals" || o == "--recalc" || o == "--no-title") {
            if (s.has_inline_value()) usage("option " + o + " takes no value");
            (o == "--report" ? q.report : o == "--totals" ? q.totals : q.recalc) = true;
            continue;
        }
        if (o != "--color" && std::find(BATCH_OPTIONS.begin(), BATCH_OPTIONS.end(), o) == BATCH_OPTIONS.end())
            usage("unknown option '" + o + "'");
        if (o == "--color" && !s.has_inline_value()) usage("--color takes its mode after '=': --color=MODE");
        std::string v;
        if (!s.value(v) || v.empty()) usage("option " + o + " needs a value");
        long n = 0;
        if (o == "--color") {
            // Taken as the screen takes it, and then of no use here.
            if (!platform::parse_color_mode(v)) usage("unknown colour mode in '" + o + "=" + v + "'");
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
    if (!decode_wat(bytes, c)) bad(file + " is not a Heater Sizer file");
    commit_wat(c);
}

// The screen's text of a cell without its padding, and a typed heat
// without the parentheses that mark it.
std::string cell_text(int row, int j) {
    std::string s(tool::trim_blanks(cell(row, j)));
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    return s;
}

// A row label without its colon and the blanks that align it on screen
// ("Final temp, °F").
std::string label(int row) {
    std::string s;
    for (const char* p = left_head(row); *p; ++p)
        if (*p != ' ' || (!s.empty() && s.back() != ' ')) s += *p;
    while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
    return s;
}

struct Total {
    const char* name;
    double value;
};
std::vector<Total> totals() {
    return {{"Steady state requirements", ssheat},
            {"Warmup requirements", wuheat},
            {"Total minimum requirements in watts", totalheat}};
}
std::string total_string(double v) {
    char s[16];
    total_text(v, s);
    return std::string(tool::trim_blanks(s));
}

bool typed_heat(int j) { return column[j].autocalc != 1 && column[j].vars[ROW_HEAT] != BLANK; }

// The worksheet as the screen lays it out: a line per row, a field per
// column, then the totals.
void write_grid(tool::Output& out, tool::RecordFormat format) {
    std::vector<std::string> names = {"Column"};
    for (int j = 0; j < ncol; ++j) names.push_back(std::to_string(j + 1));
    tool::RecordWriter w(out, format, names);
    std::vector<std::string> texts(static_cast<size_t>(ncol) + 1);
    std::vector<tool::Field> fields(texts.size());
    auto line = [&](bool numbers) {
        for (size_t i = 0; i < texts.size(); ++i) fields[i] = {texts[i], numbers && i > 0};
        w.row(fields.data(), fields.size());
    };
    texts[0] = "Type";
    for (int j = 0; j < ncol; ++j) texts[static_cast<size_t>(j) + 1] = tool::trim_blanks(type_title(column[j].type));
    line(false);
    for (int r = 0; r < NROWS; ++r) {
        texts[0] = label(r);
        for (int j = 0; j < ncol; ++j) texts[static_cast<size_t>(j) + 1] = cell_text(r, j);
        line(r != ROW_LABEL);
    }
    texts[0] = "Heat typed";
    for (int j = 0; j < ncol; ++j) texts[static_cast<size_t>(j) + 1] = typed_heat(j) ? "yes" : "no";
    line(false);
    for (const Total& t : totals()) {
        texts.assign(texts.size(), "");
        texts[0] = t.name;
        texts[1] = total_string(t.value);
        line(true);
    }
    w.finish();
}

void write_json(tool::Output& out) {
    out.put("{\"worksheet\":");
    tool::put_json_string(out, std::string(dialogs::fileset.file) + ".WAT");
    out.put(",\n\"units\":{\"temperature\":");
    tool::put_json_string(out, tempname[tempunit & 1]);
    out.put(",\"dimension\":");
    tool::put_json_string(out, dimname[dimunit]);
    out.put(",\"mass\":");
    tool::put_json_string(out, massname[massunit & 1]);
    out.put(",\"time\":");
    tool::put_json_string(out, timename[timeunit]);
    out.put(",\"velocity\":");
    tool::put_json_string(out, velname[velunit]);
    out.put("},\n\"columns\":[");
    for (int j = 0; j < ncol; ++j) {
        const col& c = column[j];
        out.print("%s\n{\"column\":%d,\"type\":", j ? "," : "", j + 1);
        tool::put_json_string(out, tool::trim_blanks(type_title(c.type)));
        for (int r = 0; r < NROWS; ++r) {
            if (r != ROW_LABEL && !type_uses_row(c.type, r)) continue;
            out.put(",");
            tool::put_json_string(out, label(r));
            out.put(":");
            tool::put_json_value(out, {cell_text(r, j), r != ROW_LABEL});
        }
        out.put(typed_heat(j) ? ",\"heat_typed\":true}" : ",\"heat_typed\":false}");
    }
    out.put("\n],\n\"totals\":{");
    bool first = true;
    for (const Total& t : totals()) {
        if (!first) out.put(",");
        first = false;
        tool::put_json_string(out, t.name);
        out.put(":");
        tool::put_json_value(out, {total_string(t.value), true});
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
        names.push_back(t.name);
        texts.push_back(total_string(t.value));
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
    if (!q.output.empty() && !dest.open_file(q.output)) bad("cannot write " + q.output);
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
