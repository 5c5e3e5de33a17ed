#include "report/plot_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "report/pango_text.h"

namespace veldran::report {

namespace {

struct Rgb {
    double r, g, b;
};

// Each limit line: a colour and a dash of its own (a dash of nothing is solid).
struct LineStyle {
    Rgb colour;
    std::array<double, 4> dash;
    int dashCount;
};

// Dark enough that each prints at least mid-grey.
constexpr std::array<LineStyle, 6> limitStyles{{
    {{0.75, 0.05, 0.05}, {7, 3, 0, 0}, 2},
    {{0.72, 0.33, 0.00}, {2, 2, 0, 0}, 2},
    {{0.05, 0.25, 0.75}, {9, 2, 2, 2}, 4},
    {{0.45, 0.05, 0.55}, {4, 4, 0, 0}, 2},
    {{0.00, 0.42, 0.22}, {1, 2, 0, 0}, 2},
    {{0.40, 0.25, 0.05}, {12, 3, 0, 0}, 2},
}};

const TextStyle tickText{7.5};
const TextStyle labelText{7};
const TextStyle lineLabelText{7, false, false, false, true};
const TextStyle axisText{8.5, true};

// The frame of the data inside the plot's area, leaving room for ticks, titles and legend.
struct Frame {
    double left, top, right, bottom;
    double xAt(const LogAxis& a, double v) const { return left + a.fraction(v) * (right - left); }
    double yAt(const LogAxis& a, double v) const { return bottom - a.fraction(v) * (bottom - top); }
};

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void setStyle(cairo_t* cr, const LineStyle& style, double width) {
    setColour(cr, style.colour);
    cairo_set_line_width(cr, width);
    cairo_set_dash(cr, style.dash.data(), style.dashCount, 0);
}

void solid(cairo_t* cr, double grey, double width) {
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_set_line_width(cr, width);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Decade labels: 0.1, 1, 10, ... as plain numbers up to 100000, then powers of ten.
std::string decadeLabel(double v) {
    const int exponent = static_cast<int>(std::lround(std::log10(v)));
    char text[32];
    if (exponent < 0 && exponent >= -3) {
        std::snprintf(text, sizeof text, "%.*f", -exponent, v);
    } else if (exponent >= 0 && exponent <= 5) {
        std::snprintf(text, sizeof text, "%.0f", v);
    } else {
        std::snprintf(text, sizeof text, "1e%d", exponent);
    }
    return text;
}

void drawGrid(cairo_t* cr, const PlotGeometry& g, const Frame& f) {
    solid(cr, 0.85, 0.4);
    for (double v : g.distance.minorTicks)
        line(cr, f.xAt(g.distance, v), f.top, f.xAt(g.distance, v), f.bottom);
    for (double v : g.field.minorTicks)
        line(cr, f.left, f.yAt(g.field, v), f.right, f.yAt(g.field, v));
    solid(cr, 0.65, 0.6);
    for (double v : g.distance.decades)
        line(cr, f.xAt(g.distance, v), f.top, f.xAt(g.distance, v), f.bottom);
    for (double v : g.field.decades)
        line(cr, f.left, f.yAt(g.field, v), f.right, f.yAt(g.field, v));
}

void drawAxes(cairo_t* cr, const PlotGeometry& g, const PlotTexts& texts, const Frame& f) {
    solid(cr, 0, 0.8);
    cairo_rectangle(cr, f.left, f.top, f.right - f.left, f.bottom - f.top);
    cairo_stroke(cr);
    for (double v : g.distance.decades) {
        const double x = f.xAt(g.distance, v);
        line(cr, x, f.bottom, x, f.bottom + 3);
        drawText(cr, decadeLabel(v), tickText, x, f.bottom + 4, TextAnchor::topCentre);
    }
    for (double v : g.field.decades) {
        const double y = f.yAt(g.field, v);
        line(cr, f.left - 3, y, f.left, y);
        drawText(cr, decadeLabel(v), tickText, f.left - 5, y, TextAnchor::middleRight);
    }
    drawText(cr, texts.distanceAxis, axisText, (f.left + f.right) / 2, f.bottom + 16,
             TextAnchor::topCentre);
    cairo_save(cr);
    cairo_translate(cr, f.left - 38, (f.top + f.bottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    drawText(cr, texts.fieldAxis, axisText, 0, 0, TextAnchor::topCentre);
    cairo_restore(cr);
}

void drawNearField(cairo_t* cr, const PlotGeometry& g, const Frame& f) {
    if (!g.nearFieldEndM) return;
    const double end = std::min(f.xAt(g.distance, *g.nearFieldEndM), f.right);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.30);
    cairo_rectangle(cr, f.left, f.top, end - f.left, f.bottom - f.top);
    cairo_fill(cr);
    solid(cr, 0.35, 0.8);
    line(cr, end, f.top, end, f.bottom);
}

// Over the grid, so that its lines do not cross the words.
void labelNearField(cairo_t* cr, const PlotGeometry& g, const PlotTexts& texts, const Frame& f) {
    if (!g.nearFieldEndM) return;
    const double end = std::min(f.xAt(g.distance, *g.nearFieldEndM), f.right);
    cairo_save(cr);
    // At the top of the region: the compliance distances are labelled at the foot.
    cairo_translate(cr, end - 3, f.top + 4);
    cairo_rotate(cr, -M_PI / 2);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    drawText(cr, texts.nearField, lineLabelText, 0, 0, TextAnchor::bottomRight);
    cairo_restore(cr);
}

void drawLimits(cairo_t* cr, const PlotInput& in, const PlotGeometry& g, const Frame& f) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < in.limits.size(); ++i) {
        if (!(in.limits[i].eFieldVm > 0)) continue;
        const LineStyle& style = limitStyles[i % limitStyles.size()];
        const double y = f.yAt(g.field, in.limits[i].eFieldVm);
        setStyle(cr, style, 1.3);
        line(cr, f.left, y, f.right, y);
        order.push_back(i);
    }
    // Labels above their lines, from the lowest line up; a label that would cover the one
    // below it moves up just clear of it.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return in.limits[a].eFieldVm < in.limits[b].eFieldVm;
    });
    double ceiling = f.bottom;
    for (std::size_t i : order) {
        const double height = measureText(cr, in.limits[i].label, lineLabelText).height;
        // Never above the frame, even where that means covering a neighbour.
        const double y =
            std::max(std::min(f.yAt(g.field, in.limits[i].eFieldVm) - 1, ceiling), f.top + height);
        setColour(cr, limitStyles[i % limitStyles.size()].colour);
        drawText(cr, in.limits[i].label, lineLabelText, f.right - 3, y, TextAnchor::bottomRight);
        ceiling = y - height;
    }
}

void drawCurve(cairo_t* cr, const PlotInput& in, const PlotGeometry& g, const Frame& f) {
    if (!(in.fieldConstantV > 0)) return;
    cairo_save(cr);
    cairo_rectangle(cr, f.left, f.top, f.right - f.left, f.bottom - f.top);
    cairo_clip(cr);
    solid(cr, 0, 2);
    // E falls as 1/r: a straight line on log-log axes, so its two ends suffice.
    cairo_move_to(cr, f.left, f.yAt(g.field, plotFieldAt(in, g.distance.min)));
    cairo_line_to(cr, f.right, f.yAt(g.field, plotFieldAt(in, g.distance.max)));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawConfiguredDistance(cairo_t* cr, const PlotInput& in, const PlotGeometry& g,
                            const Frame& f) {
    if (!(in.distanceM >= g.distance.min && in.distanceM <= g.distance.max)) return;
    const double x = f.xAt(g.distance, in.distanceM);
    solid(cr, 0.15, 1.2);
    const double dash[] = {1, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
    line(cr, x, f.top, x, f.bottom);
    if (in.fieldConstantV > 0) {
        cairo_set_dash(cr, nullptr, 0, 0);
        const double y = f.yAt(g.field, plotFieldAt(in, in.distanceM));
        cairo_rectangle(cr, x - 3, y - 3, 6, 6);
        cairo_fill(cr);
    }
}

void drawCrossings(cairo_t* cr, const PlotGeometry& g, const PlotTexts& texts, const Frame& f) {
    std::vector<PlotCrossing> shown;
    for (const PlotCrossing& c : g.crossings) {
        if (c.visible) shown.push_back(c);
    }
    std::sort(shown.begin(), shown.end(), [](const PlotCrossing& a, const PlotCrossing& b) {
        return a.distanceM < b.distanceM;
    });
    double lastX = -1e9;
    double lastTop = f.bottom;
    for (const PlotCrossing& c : shown) {
        const double x = f.xAt(g.distance, c.distanceM);
        const double y = f.yAt(g.field, c.eFieldVm);
        setColour(cr, limitStyles[c.limit % limitStyles.size()].colour);
        cairo_set_line_width(cr, 1.4);
        cairo_set_dash(cr, nullptr, 0, 0);
        line(cr, x, y + 3.5, x, f.bottom);
        cairo_arc(cr, x, y, 3.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        if (c.limit >= texts.crossingLabels.size()) continue;
        // Along the drop line at the foot of the plot; a label that would touch its
        // neighbour's goes on above it.
        const double start = x - lastX < 10 ? lastTop - 4 : f.bottom - 3;
        cairo_save(cr);
        cairo_translate(cr, x + 1, start);
        cairo_rotate(cr, -M_PI / 2);
        const TextSize size = drawText(cr, texts.crossingLabels[c.limit], lineLabelText, 0, 0);
        cairo_restore(cr);
        lastX = x;
        lastTop = start - size.width;
    }
}

// The legend under the plot: one sample of each kind of mark with its words, in as many
// rows as the width needs.
enum class Sample { curve, configuredDistance, crossing, nearField };

struct LegendEntry {
    Sample sample;
    const std::string* words;
    double x, y;
};

constexpr double kSampleWidth = 22;
constexpr double kEntryGap = 14;
constexpr double kLegendRow = 12;

std::vector<LegendEntry> layOutLegend(cairo_t* cr, const PlotTexts& texts, double left,
                                      double right) {
    const std::pair<Sample, const std::string*> items[] = {
        {Sample::curve, &texts.curve},
        {Sample::configuredDistance, &texts.configuredDistance},
        {Sample::crossing, &texts.crossing},
        {Sample::nearField, &texts.nearField}};
    std::vector<LegendEntry> entries;
    double x = left;
    double y = 0;
    for (const auto& [sample, words] : items) {
        const double width = kSampleWidth + measureText(cr, *words, labelText).width;
        if (x > left && x + width > right) x = left, y += kLegendRow;
        entries.push_back({sample, words, x, y});
        x += width + kEntryGap;
    }
    return entries;
}

double legendHeight(const std::vector<LegendEntry>& entries) {
    return entries.empty() ? 0 : entries.back().y + kLegendRow;
}

void drawSample(cairo_t* cr, Sample sample, double x, double y) {
    switch (sample) {
        case Sample::curve:
            solid(cr, 0, 2);
            line(cr, x, y + 5, x + 18, y + 5);
            break;
        case Sample::configuredDistance: {
            solid(cr, 0.15, 1.2);
            const double dash[] = {1, 2.5};
            cairo_set_dash(cr, dash, 2, 0);
            line(cr, x + 9, y - 1, x + 9, y + 11);
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_rectangle(cr, x + 6, y + 2, 6, 6);
            cairo_fill(cr);
            break;
        }
        case Sample::crossing:
            solid(cr, 0, 1.4);
            cairo_arc(cr, x + 9, y + 5, 3.5, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case Sample::nearField:
            cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.30);
            cairo_rectangle(cr, x, y, 18, 10);
            cairo_fill(cr);
            break;
    }
}

void drawLegend(cairo_t* cr, const std::vector<LegendEntry>& entries, double top) {
    for (const LegendEntry& e : entries) {
        drawSample(cr, e.sample, e.x, top + e.y);
        cairo_set_source_rgb(cr, 0, 0, 0);
        drawText(cr, *e.words, labelText, e.x + kSampleWidth, top + e.y);
    }
}

}  // namespace

void drawPlot(cairo_t* cr, const PlotInput& input, const PlotGeometry& geometry,
              const PlotTexts& texts, const PlotArea& area) {
    cairo_save(cr);
    const double titleHeight = texts.title.empty() ? 0 : 18;
    const std::vector<LegendEntry> legend =
        layOutLegend(cr, texts, area.x + 52, area.x + area.width - 8);
    const double legendTop = area.y + area.height - legendHeight(legend);
    const Frame frame{area.x + 52, area.y + 6 + titleHeight, area.x + area.width - 8,
                      legendTop - 34};
    if (!texts.title.empty()) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        drawText(cr, texts.title, axisText, frame.left, area.y);
    }
    drawNearField(cr, geometry, frame);
    drawGrid(cr, geometry, frame);
    labelNearField(cr, geometry, texts, frame);
    drawLimits(cr, input, geometry, frame);
    drawConfiguredDistance(cr, input, geometry, frame);
    drawCurve(cr, input, geometry, frame);
    drawCrossings(cr, geometry, texts, frame);
    drawAxes(cr, geometry, texts, frame);
    drawLegend(cr, legend, legendTop);
    cairo_restore(cr);
}

}  // namespace veldran::report
