#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace veldran::report {

// One horizontal line of the plot: a limit as the electric field at which it is met.
struct PlotLimit {
    std::string label;  // e.g. "D.M. 381/1998 6 V/m"
    double eFieldVm = 0;
};

// What the plot shows of one configuration. In the main beam's far field E falls as 1/r,
// so the curve is E(r) = fieldConstantV / r.
struct PlotInput {
    double fieldConstantV = 0;  // E times distance, V
    double distanceM = 0;       // the configured distance
    double nearFieldM = 0;      // lambda / 2 pi
    std::vector<PlotLimit> limits;
};

// A logarithmic axis from min to max, with its ticks at the powers of ten inside it.
struct LogAxis {
    double min = 1;
    double max = 10;
    std::vector<double> decades;
    std::vector<double> minorTicks;  // 2 to 9 times each decade, inside the axis

    // Where v lies along the axis: 0 at min, 1 at max (outside 0..1 beyond the ends).
    double fraction(double v) const;
};

// Where the curve meets one limit line: the compliance distance of that limit.
struct PlotCrossing {
    std::size_t limit = 0;  // index into PlotInput::limits
    double distanceM = 0;
    double eFieldVm = 0;
    bool visible = false;  // inside the distance axis
};

// Everything the drawing needs, in data units; the drawing only scales fractions.
struct PlotGeometry {
    LogAxis distance;  // m
    LogAxis field;     // V/m
    std::vector<PlotCrossing> crossings;
    // The near-field region from the axis' start to lambda / 2 pi, when it reaches the axis.
    std::optional<double> nearFieldEndM;
};

// The axis starts at 0.1 m: closer than that no antenna is approached.
inline constexpr double plotStartM = 0.1;

// The geometry of the plot of one configuration: the distance axis from 0.1 m to a decade
// beyond the farthest of the compliance distances, the configured distance and lambda/2pi;
// the field axis in whole decades around the curve and every limit line.
PlotGeometry layOutPlot(const PlotInput& input);

// The field of the curve at a distance.
double plotFieldAt(const PlotInput& input, double distanceM);

}  // namespace veldran::report
