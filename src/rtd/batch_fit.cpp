#include "rtd/batch_fit.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"
#include "tool/options.h"
#include "tool/temperature.h"

namespace rtd {

namespace {

// The line split at sep, or at runs of blanks when sep is ' '.
std::vector<std::string> split(std::string_view line, char sep) {
    std::vector<std::string> f;
    if (sep == ' ') {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            if (j > i) f.emplace_back(line.substr(i, j - i));
            i = j;
        }
        return f;
    }
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == sep) {
            f.emplace_back(tool::trim_blanks(line.substr(start, i - start)));
            start = i + 1;
        }
    return f;
}

// The two fields of a line. A comma separates only when it makes two
// fields, so "0,5 100,2" (decimal commas) splits at the blank.
std::vector<std::string> fields_of(std::string_view line) {
    for (char sep : {';', '\t'})
        if (line.find(sep) != std::string_view::npos) return split(line, sep);
    if (line.find(',') != std::string_view::npos) {
        std::vector<std::string> f = split(line, ',');
        if (f.size() == 2) return f;
    }
    return split(line, ' ');
}

// Whether no piece of the line between separators reads as a number.
bool no_number(std::string_view line) {
    std::string blanked(line);
    for (char& c : blanked)
        if (c == ',' || c == ';' || c == '\t') c = ' ';
    double x = 0;
    for (const std::string& piece : split(blanked, ' '))
        if (tool::parse_number(piece, x)) return false;
    return true;
}

std::string on_line(size_t n, const std::string& what) { return "line " + std::to_string(n) + ": " + what; }

// A number as the report writes it: enough digits for any coefficient.
std::string num(double v, const char* format = "%.10g") {
    char s[64];
    std::snprintf(s, sizeof s, format, v + 0.0);  // no "-0"
    return s;
}

struct named {
    const char* name;
    double value;
};

// The coefficients of f under the names the JSON keys have.
std::vector<named> coefficients(const fit_result& f) {
    if (f.model == fit_model::cvd) {
        const cvd_fit& c = f.cvd;
        return {{"R0", c.r0},         {"A", c.k.a},          {"B", c.k.b},         {"C", c.k.c},
                {"alpha", c.cal.alpha}, {"delta", c.cal.delta}, {"beta", c.cal.beta}};
    }
    const its_subrange& s = *subrange_of(f.model);
    std::vector<named> v = {{"R_tpw", f.its.r_tpw}};
    for (int j = 0; j < s.terms; ++j) v.push_back({s.names[j], f.its.coef[j]});
    return v;
}

void write_json(tool::Output& out, const fit_result& f) {
    out.put("{\"model\":");
    tool::put_json_string(out, fit_model_name(f.model));
    for (const named& c : coefficients(f)) out.print(",\"%s\":%s", c.name, num(c.value).c_str());
    out.put(",\"points\":[");
    bool first = true;
    for (const fit_residual& p : f.residuals()) {
        out.print("%s\n{\"temperature_C\":%s,\"resistance_ohm\":%s,\"residual_ohm\":%s,\"residual_C\":%s}",
                  first ? "" : ",", num(p.t).c_str(), num(p.r).c_str(), num(p.ohm, "%.6g").c_str(),
                  num(p.c, "%.6g").c_str());
        first = false;
    }
    out.print("\n],\"max_residual_C\":%s,\"std_residual_C\":%s}\n", num(f.max_residual_c(), "%.6g").c_str(),
              num(f.std_residual_c(), "%.6g").c_str());
}

void write_records(tool::Output& out, const fit_result& f, tool::RecordFormat format) {
    const std::vector<named> k = coefficients(f);
    std::vector<std::string> names = {"model"};
    for (const named& c : k) names.push_back(c.name);
    for (const char* n : {"temperature_C", "resistance_ohm", "residual_ohm", "residual_C", "max_residual_C",
                          "std_residual_C"})
        names.push_back(n);
    tool::RecordWriter w(out, format, names);
    std::vector<std::string> text;
    for (const fit_residual& p : f.residuals()) {
        text = {fit_model_name(f.model)};
        for (const named& c : k) text.push_back(num(c.value));
        for (double v : {p.t, p.r}) text.push_back(num(v));
        for (double v : {p.ohm, p.c, f.max_residual_c(), f.std_residual_c()}) text.push_back(num(v, "%.6g"));
        std::vector<tool::Field> row;
        for (size_t i = 0; i < text.size(); ++i) row.push_back({text[i], i > 0});
        w.row(row.data(), row.size());
    }
    w.finish();
}

// v as six decimals show it, without "-0.000000" for a rounding's dust.
double six(double v) { return std::fabs(v) < 0.5e-6 ? 0.0 : v; }

void write_text(tool::Output& out, const fit_result& f) {
    if (f.model == fit_model::cvd) {
        out.put("Callendar-Van Dusen fit of "_cp);
    } else {
        const its_subrange& s = *subrange_of(f.model);
        out.print("ITS-90 subrange %d fit (%g to %g °C) of "_cp, s.number, s.t_min, s.t_max);
    }
    out.print("%zu points\n\n", f.residuals().size());
    for (const named& c : coefficients(f)) {
        std::string_view n = c.name;
        if (n == "R0" || n == "R_tpw")
            out.print("  %-6s %16.6f Ω%s\n"_cp, c.name, c.value,
                      n == "R_tpw" ? (f.its.r_tpw_fitted ? "  (fitted)" : "  (given)") : "");
        else
            out.print("  %-6s %16.9e\n", c.name, c.value + 0.0);
    }
    out.put("\n      t (°C)       R (Ω)  residual (Ω)  residual (°C)\n"_cp);
    for (const fit_residual& p : f.residuals())
        out.print("  %10.4f  %10.6f  %12.6f  %13.6f\n", p.t, p.r, six(p.ohm), six(p.c));
    out.print("\n  largest residual    %.6f °C\n  standard deviation  %.6f °C\n"_cp, six(f.max_residual_c()),
              six(f.std_residual_c()));
}

}  // namespace

std::string parse_fit_points(const std::string& text, char unit, std::vector<fit_point>& pts) {
    std::vector<fit_point> got;
    size_t n = 0, start = 0;
    bool header_allowed = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++n;
        line = line.substr(0, line.find('#'));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = tool::trim_blanks(line);
        if (line.empty()) continue;
        std::vector<std::string> f = fields_of(line);
        double t = 0, r = 0;
        bool t_ok = !f.empty() && tool::parse_number(f[0], t), r_ok = f.size() > 1 && tool::parse_number(f[1], r);
        if (header_allowed && no_number(line)) {
            header_allowed = false;
            continue;
        }
        header_allowed = false;
        if (f.size() != 2) return on_line(n, "expected a temperature and a resistance, not " + tool::shown_arg(line));
        if (!t_ok) return on_line(n, "not a temperature: " + tool::shown_arg(f[0]));
        if (!r_ok) return on_line(n, "not a resistance: " + tool::shown_arg(f[1]));
        if (got.size() == MAX_FIT_POINTS)
            return on_line(n, "too many points (at most " + std::to_string(MAX_FIT_POINTS) + ")");
        got.push_back({unit == 'F' ? tool::fahrenheit_to_celsius(t) : t, r});
    }
    if (got.empty()) return "no points: give one temperature and resistance a line";
    pts = std::move(got);
    return "";
}

void write_fit(tool::Output& out, const fit_result& f, std::optional<tool::RecordFormat> format) {
    if (!format)
        write_text(out, f);
    else if (*format == tool::RecordFormat::json)
        write_json(out, f);
    else
        write_records(out, f, *format);
}

}  // namespace rtd
