#include "report/plot_svg.h"

#include <cairo-svg.h>

#include "report/cairo_sink.h"

namespace veldran::report {

void writePlotSvg(const std::string& path, const PlotInput& input, const PlotTexts& texts) {
    AtomicFile file(path);
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
        writeToAtomicFile, &file, plotAloneWidthPt, plotAloneHeightPt);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawPlot(cr, input, layOutPlot(input), texts,
             {8, 8, plotAloneWidthPt - 16, plotAloneHeightPt - 16});
    cairo_destroy(cr);
    try {
        finishInto(surface, file, path);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
}

}  // namespace veldran::report
