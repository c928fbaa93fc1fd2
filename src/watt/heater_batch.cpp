#include "watt/heater_batch.h"

#include <cmath>

#include "platform/cp437.h"
#include "tool/fixed.h"
#include "tool/records.h"
#include "watt/batch_values.h"
#include "watt/column.h"
#include "watt/heater.h"
#include "watt/units.h"

namespace watt {

namespace {

const char* phase_key(int16_t phase) {
    switch (phase) {
    case PHASE_WYE: return "3wye";
    case PHASE_DELTA: return "3delta";
    default: return "1";
    }
}

const char* phase_words(int16_t phase) {
    switch (phase) {
    case PHASE_WYE: return "three-phase wye";
    case PHASE_DELTA: return "three-phase delta";
    default: return "single phase";
    }
}

heater_figures figures() { return heater_figures_for(totalheat, heater, common_sizes().watts); }

// An area in ft² as the worksheet shows areas, trimmed.
std::string shown_area(double ft2) {
    char s[16];
    convert_back('a', static_cast<float>(ft2), s);
    std::string_view t = tool::trim_blanks(s);
    return std::string(t) + (dimunit == 1 ? " in²"_cp : dimunit == 2 ? " cm²"_cp : " ft²"_cp);
}

void line(tool::Output& out, const char* label, const std::string& value) {
    std::string l = label;
    l.resize(std::max<size_t>(l.size() + 1, 32), ' ');
    out.put(l + value + "\n");
}

void json_number(tool::Output& out, const char* key, std::optional<double> v, bool last = false) {
    out.print("\"%s\":", key);
    tool::put_json_value(out, {v ? value_text(*v) : std::string(), true});
    if (!last) out.put(",");
}

}  // namespace

bool apply_heater_overrides(const heater_overrides& o, std::string& why) {
    if (o.margin) heater.margin = *o.margin;
    if (o.volts) heater.volts = *o.volts;
    if (o.phase) heater.phase = *o.phase;
    if (o.elements) heater.elements = *o.elements;
    if (o.element_area) {
        // Taken as the window takes it: in the unit the worksheet shows.
        const double a = convert('a', o.element_area->c_str());
        // What a worksheet file may hold: up to a million square feet.
        if (!(a > 0) || !std::isfinite(a) || a > 1e6) {
            why = "--element-area " + *o.element_area + " is more than a heater element's surface can be";
            return false;
        }
        heater.surface = SURFACE_TYPED;
        heater.area = a;
    }
    return true;
}

void write_heater_text(tool::Output& out) {
    const heater_figures f = figures();
    line(out, "Total minimum requirement", tool::fixed_text(totalheat, 1) + " W");
    line(out, "Safety margin", value_text(heater.margin) + " %");
    line(out, "Heater rating", tool::fixed_text(f.rating, 1) + " W");
    line(out, "Supply", value_text(heater.volts) + " V, " + phase_words(heater.phase));
    line(out, "Elements", std::to_string(heater.elements));
    line(out, "Current per line", tool::fixed_text(f.line_current, 2) + " A");
    line(out, "Power per element", tool::fixed_text(f.element_watts, 1) + " W");
    line(out, "Voltage across an element", tool::fixed_text(f.element_volts, 1) + " V");
    line(out, "Resistance per element (hot)", tool::fixed_text(f.element_ohms, 2) + " Ω"_cp);
    if (std::optional<double> a = element_surface(heater)) {
        line(out, "Heated surface of an element", shown_area(*a));
        const std::optional<shown_density> d = density_in_units(f, dimunit);
        line(out, "Watt density", tool::fixed_text(d->value, 2) + " " + d->unit);
    } else {
        line(out, "Watt density", "no heated surface given");
    }
    const size_list& sizes = common_sizes();
    if (!sizes.problem.empty())
        line(out, "Next common size", sizes.problem);
    else if (f.next_size)
        line(out, "Next common size", tool::fixed_text(*f.next_size, 0) + " W");
    else
        line(out, "Next common size", "above the largest common size");
    if (f.unbalanced)
        out.put("The elements do not divide among the three phases: the lines are loaded unequally,\n"
                "and the current shown is that of an even share.\n");
}

void write_heater_json(tool::Output& out) {
    const heater_figures f = figures();
    const std::optional<double> area = element_surface(heater);
    out.put("{\"worksheet\":");
    tool::put_json_string(out, worksheet_name());
    out.put(",");
    json_number(out, "total_w", totalheat);
    json_number(out, "margin_percent", heater.margin);
    json_number(out, "volts", heater.volts);
    out.print("\"phase\":\"%s\",\"elements\":%d,", phase_key(heater.phase), heater.elements);
    json_number(out, "element_area_in2", area ? std::optional<double>(*area * 144) : std::nullopt);
    json_number(out, "rating_w", f.rating);
    json_number(out, "line_current_a", f.line_current);
    json_number(out, "element_w", f.element_watts);
    json_number(out, "element_v", f.element_volts);
    json_number(out, "element_resistance_ohm", f.element_ohms);
    json_number(out, "watt_density_w_per_in2", f.density_w_in2);
    json_number(out, "watt_density_w_per_cm2", f.density_w_cm2);
    json_number(out, "next_size_w", f.next_size);
    out.put(f.unbalanced ? "\"unbalanced\":true}\n" : "\"unbalanced\":false}\n");
}

}  // namespace watt
