#include "report/pango_text.h"

#include <pango/pangocairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

namespace veldran::report {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// One Pango context per cairo context, kept with it: a context of its own for every layout
// costs more than laying out a short text.
const cairo_user_data_key_t kContextKey{};

PangoContext* contextOf(cairo_t* cr) {
    auto* context = static_cast<PangoContext*>(cairo_get_user_data(cr, &kContextKey));
    if (context == nullptr) {
        context = pango_cairo_create_context(cr);
        cairo_set_user_data(cr, &kContextKey, context, g_object_unref);
    } else {
        pango_cairo_update_context(cr, context);
    }
    return context;
}

Layout makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, double wrapWidth) {
    Layout layout(pango_layout_new(contextOf(cr)));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.mono ? "DejaVu Sans Mono" : "DejaVu Sans");
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(font, style.sizePt * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
        if (style.alignRight) pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT);
    }
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

TextSize sizeOf(PangoLayout* layout) {
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    return {static_cast<double>(width) / PANGO_SCALE, static_cast<double>(height) / PANGO_SCALE};
}

// Sizes already measured: a document measures every text before it draws it, and shows the
// same words many times. Metrics differ between kinds of surface (hinting), not between
// surfaces of one kind.
std::string measureKey(cairo_t* cr, const std::string& text, const TextStyle& style,
                       double wrapWidth) {
    char fields[96];
    std::snprintf(fields, sizeof fields, "%d %.3f %d%d%d%d %.3f|",
                  static_cast<int>(cairo_surface_get_type(cairo_get_target(cr))), style.sizePt,
                  style.bold, style.mono, style.italic, style.alignRight, wrapWidth);
    return fields + text;
}

}  // namespace

TextSize measureText(cairo_t* cr, const std::string& text, const TextStyle& style,
                     double wrapWidth) {
    static std::unordered_map<std::string, TextSize> measured;
    std::string key = measureKey(cr, text, style, wrapWidth);
    if (auto found = measured.find(key); found != measured.end()) return found->second;
    const TextSize size = sizeOf(makeLayout(cr, text, style, wrapWidth).get());
    measured.emplace(std::move(key), size);
    return size;
}

TextSize drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
                  TextAnchor anchor, double wrapWidth) {
    Layout layout = makeLayout(cr, text, style, wrapWidth);
    const TextSize size = sizeOf(layout.get());
    switch (anchor) {
        case TextAnchor::topLeft:
            break;
        case TextAnchor::topCentre:
            x -= size.width / 2;
            break;
        case TextAnchor::topRight:
            x -= size.width;
            break;
        case TextAnchor::middleLeft:
            y -= size.height / 2;
            break;
        case TextAnchor::middleRight:
            x -= size.width, y -= size.height / 2;
            break;
        case TextAnchor::bottomLeft:
            y -= size.height;
            break;
        case TextAnchor::bottomRight:
            x -= size.width, y -= size.height;
            break;
        case TextAnchor::centre:
            x -= size.width / 2, y -= size.height / 2;
            break;
    }
    if (style.backdrop) {
        cairo_save(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_rectangle(cr, x - 1, y, size.width + 2, size.height);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
    cairo_new_path(cr);  // no current point left for the next path to start from
    return size;
}

}  // namespace veldran::report
