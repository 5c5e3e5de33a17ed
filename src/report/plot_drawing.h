#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "report/plot_geometry.h"

namespace veldran::report {

// The words of a plot, already in the reader's language.
struct PlotTexts {
    std::string title;               // above the plot when it stands alone; empty in the PDF
    std::string distanceAxis;        // "distance (m)"
    std::string fieldAxis;           // "electric field (V/m)"
    std::string curve;               // legend of the field curve
    std::string configuredDistance;  // legend of the vertical line at the configured distance
    std::string nearField;           // label of the shaded region inside lambda/2pi
    std::string crossing;            // legend of the compliance-distance marks
    std::vector<std::string> crossingLabels;  // beside each limit's mark, e.g. "3.61 m"
};

// A rectangle on the surface, in its units (points for PDF and SVG).
struct PlotArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Draws the plot of one configuration into area, on any cairo surface. Every line differs
// in dash as well as colour, so that it reads when printed in grey.
void drawPlot(cairo_t* cr, const PlotInput& input, const PlotGeometry& geometry,
              const PlotTexts& texts, const PlotArea& area);

// The size of a plot written alone, in points.
inline constexpr double plotAloneWidthPt = 480;
inline constexpr double plotAloneHeightPt = 340;

}  // namespace veldran::report
