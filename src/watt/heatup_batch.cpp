#include <cmath>

#include "platform/cp437.h"
#include "tool/fixed.h"
#include "tool/records.h"
#include "tool/svg_plot.h"
#include "tool/temperature.h"
#include "watt/batch_values.h"
#include "watt/column.h"
#include "watt/heater.h"
#include "watt/heater_batch.h"
#include "watt/units.h"

namespace watt {

namespace {

struct model_line {
    loss_model model;
    const char* key;     // in the keys of a curve of both models
    const char* legend;  // in the plot
    const char* colour;
    bool dashed;
};
constexpr model_line MODELS[] = {
    {loss_model::linear, "linear", "linear losses", "#c00000", false},
    {loss_model::columns, "columns", "column losses", "#0050c0", true},
};

std::vector<const model_line*> models_of(const heatup_request& q) {
    std::vector<const model_line*> m;
    for (const model_line& l : MODELS)
        if (!q.model || *q.model == l.model) m.push_back(&l);
    return m;
}

const heatup_outcome& outcome(const heatup_curve& c, loss_model m) {
    return m == loss_model::linear ? c.linear : c.columns;
}
double sample_of(const heatup_sample& s, loss_model m) { return m == loss_model::linear ? s.linear : s.columns; }

// Temperatures go out in the unit asked for, times in minutes.
struct shown {
    int16_t unit;
    double temp(double f) const { return unit == 1 ? tool::fahrenheit_to_celsius(f) : f; }
    const char* letter() const { return unit == 1 ? "C" : "F"; }
    std::string key(const char* name) const { return std::string(name) + "_" + letter(); }
};

// A power with a tenth of a watt, or more decimals for a small one.
std::string watts(double w) { return tool::fixed_text(w, w >= 100 ? 1 : w >= 1 ? 2 : 4) + " W"; }

// The curve's span in minutes rounded up to a round axis, sampled twenty
// times a tick: every time written is a short round number.
struct sampling {
    double span_min;
    int samples;
    int time_digits;
};
sampling sampling_of(const heatup_problem& p) {
    const tool::PlotAxis a = tool::nice_axis(0, default_span(p) * 60, 10);
    const long ticks = std::max(1L, std::lround(a.hi / a.step));
    // As few decimals as the time between samples needs.
    int digits = 0;
    const double dt = a.step / 20;
    while (digits < 6 && std::fabs(dt * std::pow(10, digits) - std::round(dt * std::pow(10, digits))) > 1e-6) ++digits;
    return {a.hi, static_cast<int>(ticks * 20 + 1), digits};
}

// deg: what follows a temperature, before the unit's letter.
std::string not_reached(const heatup_problem& p, const heatup_curve& c, const heatup_request& q, const shown& u,
                        const char* deg) {
    std::string settles;
    for (const model_line* m : models_of(q)) {
        const heatup_outcome& o = outcome(c, m->model);
        if (o.reaches_final()) continue;
        settles += std::string(settles.empty() ? "" : ", ") + (m->model == loss_model::linear ? "the linear model" : "the column model");
        settles += o.steady ? " settles at " + tool::fixed_text(u.temp(*o.steady), 1) + deg + u.letter() : " does not settle";
    }
    if (settles.empty()) return "";
    return watts(p.power) + " never reaches the final temperature of " + tool::fixed_text(u.temp(p.tf), 1) + deg +
           u.letter() + ": " + settles;
}

void write_csv_or_json_samples(tool::Output& out, tool::RecordFormat f, const heatup_curve& c,
                               const heatup_request& q, const shown& u, const sampling& s) {
    const std::vector<const model_line*> models = models_of(q);
    std::vector<std::string> names = {"time_min"};
    for (const model_line* m : models)
        names.push_back(models.size() == 1 ? u.key("temperature") : std::string(m->key) + "_" + u.key("temperature"));
    tool::RecordWriter w(out, f, names, true);
    std::vector<std::string> texts(names.size());
    std::vector<tool::Field> fields(names.size());
    for (const heatup_sample& h : c.samples) {
        texts[0] = tool::fixed_text(h.time * 60, s.time_digits);
        for (size_t i = 0; i < models.size(); ++i) texts[i + 1] = tool::fixed_text(u.temp(sample_of(h, models[i]->model)), 2);
        for (size_t i = 0; i < texts.size(); ++i) fields[i] = {texts[i], true, !texts[i].empty()};
        w.row(fields.data(), fields.size());
    }
    w.finish();
}

void json_number(tool::Output& out, const std::string& key, std::optional<double> v) {
    out.print("\"%s\":", key.c_str());
    tool::put_json_value(out, {v ? value_text(*v) : std::string(), true});
}

void write_json(tool::Output& out, const heatup_problem& p, const heatup_curve& c, const heatup_request& q,
                const shown& u, const sampling& s) {
    out.put("{\"worksheet\":");
    tool::put_json_string(out, worksheet_name());
    out.print(",\"unit\":\"%s\",", u.letter());
    json_number(out, "power_w", p.power);
    out.put(",");
    json_number(out, u.key("ambient_temperature"), u.temp(p.ta));
    out.put(",");
    json_number(out, u.key("initial_temperature"), u.temp(p.ti));
    out.put(",");
    json_number(out, u.key("final_temperature"), u.temp(p.tf));
    out.put(",");
    json_number(out, "warmup_time_min", p.time * 60);
    out.put(",\n\"models\":{");
    bool first = true;
    for (const model_line* m : models_of(q)) {
        const heatup_outcome& o = outcome(c, m->model);
        out.print("%s\n\"%s\":{\"reaches_final\":%s,", first ? "" : ",", m->key, o.reaches_final() ? "true" : "false");
        first = false;
        json_number(out, "time_to_final_min", o.time_to_final ? std::optional<double>(*o.time_to_final * 60) : std::nullopt);
        out.put(",");
        json_number(out, u.key("temperature_at_warmup_time"), u.temp(o.at_warmup_time));
        out.put(",");
        json_number(out, u.key("steady_temperature"), o.steady ? std::optional<double>(u.temp(*o.steady)) : std::nullopt);
        out.put("}");
    }
    out.put("},\n");
    json_number(out, "span_min", s.span_min);
    out.put(",\n\"samples\":");
    write_csv_or_json_samples(out, tool::RecordFormat::json, c, q, u, s);
    out.put("}\n");
}

void write_svg(tool::Output& out, const heatup_problem& p, const heatup_curve& c, const heatup_request& q,
               const shown& u) {
    tool::Plot plot;
    plot.title = "Heat-up of " + worksheet_name() + " with " + watts(p.power);
    plot.x_label = "Time, min";
    plot.y_label = std::string("Temperature, °"_cp) + u.letter();
    plot.note = not_reached(p, c, q, u, " °"_cp);
    for (const model_line* m : models_of(q)) {
        tool::PlotCurve curve{m->legend, m->colour, {}, {}, m->dashed};
        for (const heatup_sample& h : c.samples) {
            curve.x.push_back(h.time * 60);
            curve.y.push_back(u.temp(sample_of(h, m->model)));
        }
        plot.curves.push_back(std::move(curve));
    }
    plot.marks.push_back({u.temp(p.tf), "final " + tool::fixed_text(u.temp(p.tf), 1) + " °"_cp + u.letter(), "#008000"});
    tool::write_svg_plot(out, plot);
}

}  // namespace

std::optional<heatup_problem> heatup_problem_for(const heatup_request& q, std::string& why) {
    const double power = q.watts ? *q.watts : heater_figures_for(totalheat, heater, {}).rating;
    return heatup_problem_of(column, ncol, power, &why);
}

std::string write_heatup(tool::Output& out, const heatup_problem& p, const heatup_request& q) {
    const shown u{q.tempunit ? *q.tempunit : tempunit};
    const sampling s = sampling_of(p);
    const heatup_curve c = heatup(p, {.samples = s.samples, .span = s.span_min / 60});
    std::string note = not_reached(p, c, q, u, " ");
    switch (q.format) {
    case curve_format::csv: write_csv_or_json_samples(out, tool::RecordFormat::csv, c, q, u, s); break;
    case curve_format::json: write_json(out, p, c, q, u, s); break;
    case curve_format::svg: write_svg(out, p, c, q, u); break;
    }
    return note;
}

}  // namespace watt
