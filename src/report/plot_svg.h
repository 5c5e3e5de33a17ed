#pragma once

#include <string>

#include "report/plot_drawing.h"

namespace veldran::report {

// Writes the plot of one configuration alone as an SVG file, whole or not at all; throws
// OutputError when the file cannot be written.
void writePlotSvg(const std::string& path, const PlotInput& input, const PlotTexts& texts);

}  // namespace veldran::report
