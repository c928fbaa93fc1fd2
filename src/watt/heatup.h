// The heat-up curve: how the device's temperature rises with a given
// installed power, m·c·dT/dt = P - L(T), from the initial temperature, under
// two models of the losses L: proportional to the rise over ambient, as the
// warmup total assumes, and the loss columns' own formulas with their
// surface at T.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "watt/column.h"

namespace watt {

enum class loss_model { linear, columns };

// What the curve is integrated from, in internal units.
struct heatup_problem {
    double power;         // installed power P, W
    double ta, ti, tf;    // ambient, initial and final temperature, °F
    double time;          // the worksheet's warmup time, hours
    double thermal_mass;  // m·c, BTU/°F
    double hw;            // linear losses, W/°F over ta (0: none)
    // The loss columns the totals count (heat above POSITIVE_MIN). One
    // whose heat was typed or whose inputs are incomplete is scaled with
    // the rise over its own ambient.
    std::vector<col> losses;
};

// The problem of a worksheet's columns for power P: the warmup terms of its
// totals. None, with the reason in why, when no warmup column counts (no
// thermal mass to heat) or P is not a finite positive number.
std::optional<heatup_problem> heatup_problem_of(const col* columns, int n, double power, std::string* why = nullptr);

// The losses L(T) in W of a model at body temperature t °F.
double losses_at(const heatup_problem& p, loss_model m, double t);

struct heatup_sample {
    double time;      // hours from the start
    double linear;    // °F
    double columns;   // °F
};

struct heatup_outcome {
    // The time the body reaches tf, hours; none when it never does (0 when
    // it starts there or above).
    std::optional<double> time_to_final;
    double at_warmup_time;  // temperature at the worksheet's warmup time, °F
    // Where P = L(T), °F; none when the losses never grow to P (no losses).
    std::optional<double> steady;
    bool reaches_final() const { return time_to_final.has_value(); }
};

struct heatup_curve {
    double span;  // hours the samples cover, from 0
    std::vector<heatup_sample> samples;  // evenly spaced over [0, span], both ends
    heatup_outcome linear, columns;
    int steps;  // integration steps taken, both models, for the curve's span
};

struct heatup_options {
    int samples = 1000;  // at least 2
    double span = 0;     // hours; 0: default_span
    // A fixed integration step in hours instead of the controlled one (a
    // reference for the controlled one); 0: controlled.
    double fixed_step = 0;
};

// Long enough to show the body reach the final temperature under both
// models, and the warmup time: twice the later of them; when neither model
// rises to it (never, or starting there), at least five times the slower
// time constant, to show it level off.
double default_span(const heatup_problem& p);

heatup_curve heatup(const heatup_problem& p, const heatup_options& o = {});

}  // namespace watt
