#pragma once

#include <cairo.h>

#include <string>

namespace veldran::report {

// Where a text's anchor point lies on the text's box.
enum class TextAnchor {
    topLeft,
    topCentre,
    topRight,
    middleLeft,
    middleRight,
    bottomLeft,
    bottomRight,
    centre
};

// A font of the DejaVu family at a size in points.
struct TextStyle {
    double sizePt = 9;
    bool bold = false;
    bool mono = false;
    bool italic = false;
    bool backdrop = false;
    bool alignRight = false;  // inside the wrap width  // a white box behind the text, so lines
                              // under it do not hide it
};

// Width and height of a laid-out text, in the surface's units.
struct TextSize {
    double width = 0;
    double height = 0;
};

// Lays out UTF-8 text with Pango; wraps at wrapWidth when it is positive.
TextSize measureText(cairo_t* cr, const std::string& text, const TextStyle& style,
                     double wrapWidth = 0);
// Draws UTF-8 text with its anchor at (x, y); returns its size.
TextSize drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
                  TextAnchor anchor = TextAnchor::topLeft, double wrapWidth = 0);

}  // namespace veldran::report
