#include "report/plot_geometry.h"

#include <algorithm>
#include <cmath>

namespace veldran::report {

namespace {

double decadeBelow(double v) {
    return std::pow(10.0, std::floor(std::log10(v)));
}
double decadeAbove(double v) {
    return std::pow(10.0, std::ceil(std::log10(v)));
}

LogAxis makeAxis(double min, double max) {
    LogAxis axis{min, max, {}, {}};
    for (double decade = decadeBelow(min); decade <= max * (1 + 1e-9); decade *= 10) {
        for (int step = 1; step <= 9; ++step) {
            const double tick = decade * step;
            if (tick < min * (1 - 1e-9) || tick > max * (1 + 1e-9)) continue;
            (step == 1 ? axis.decades : axis.minorTicks).push_back(tick);
        }
    }
    return axis;
}

// The farthest distance the plot must show, before the margin beyond it.
double farthestOfInterest(const PlotInput& input) {
    double farthest = std::max({input.distanceM, input.nearFieldM, 1.0});
    for (const PlotLimit& limit : input.limits) {
        if (limit.eFieldVm > 0 && input.fieldConstantV > 0)
            farthest = std::max(farthest, input.fieldConstantV / limit.eFieldVm);
    }
    return farthest;
}

}  // namespace

double LogAxis::fraction(double v) const {
    return (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
}

double plotFieldAt(const PlotInput& input, double distanceM) {
    return input.fieldConstantV / distanceM;
}

PlotGeometry layOutPlot(const PlotInput& input) {
    PlotGeometry g;
    // A margin of half as much again keeps the farthest mark clear of the frame.
    g.distance = makeAxis(plotStartM, decadeAbove(farthestOfInterest(input) * 1.5));

    // Without a curve (no significant exposure) the limit lines alone set the field axis.
    const bool curve = input.fieldConstantV > 0;
    double low = curve ? plotFieldAt(input, g.distance.max) : HUGE_VAL;
    double high = curve ? plotFieldAt(input, g.distance.min) : 0;
    for (const PlotLimit& limit : input.limits) {
        if (!(limit.eFieldVm > 0)) continue;
        low = std::min(low, limit.eFieldVm);
        high = std::max(high, limit.eFieldVm);
    }
    if (!(high > 0)) low = 1, high = 10;
    // Close to the antenna the curve may climb far above every limit; the axis stops a
    // little above the highest line, since so near only the lines' crossings matter.
    double highestLimit = 0;
    for (const PlotLimit& limit : input.limits)
        highestLimit = std::max(highestLimit, limit.eFieldVm);
    if (highestLimit > 0) high = std::max(highestLimit, std::min(high, highestLimit * 3));
    g.field = makeAxis(decadeBelow(low), decadeAbove(high));

    for (std::size_t i = 0; curve && i < input.limits.size(); ++i) {
        const double e = input.limits[i].eFieldVm;
        if (!(e > 0)) continue;
        const double r = input.fieldConstantV / e;
        g.crossings.push_back({i, r, e, r >= g.distance.min && r <= g.distance.max});
    }
    if (input.nearFieldM > g.distance.min) g.nearFieldEndM = input.nearFieldM;
    return g;
}

}  // namespace veldran::report
