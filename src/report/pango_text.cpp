#include "report/pango_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>

#include "report/unbroken_spans.h"
#include "words/escaped_text.h"

namespace veldran::report {

namespace {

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

double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

TextSize sizeOf(PangoLayout* layout) {
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    return {points(width), points(height)};
}

// The numbers and their units as runs that a line does not break; and no hyphen where a
// word is broken, since a name or a callsign broken at a line's end must read as it is.
void setBreaks(PangoLayout* layout, const std::string& text) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    for (const ByteSpan& s : unbrokenSpans(text)) {
        PangoAttribute* whole = pango_attr_allow_breaks_new(FALSE);
        whole->start_index = static_cast<guint>(s.begin);
        whole->end_index = static_cast<guint>(s.end);
        pango_attr_list_insert(attributes, whole);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// Where a text is set in one line its breaks are never asked for: it is set without the
// attributes, which cost every layout an attribute pass of its own (the same glyphs).
void setText(PangoLayout* layout, const std::string& text, bool breaks) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (breaks) setBreaks(layout, text);
}

// The byte offsets of the characters that came out as Pango's boxes: no font has them.
std::set<std::size_t> unknownCharacters(PangoLayout* layout) {
    std::set<std::size_t> offsets;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (run == nullptr) continue;
        const PangoGlyphString* glyphs = run->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            if (glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                offsets.insert(static_cast<std::size_t>(run->item->offset) +
                               static_cast<std::size_t>(glyphs->log_clusters[i]));
            }
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return offsets;
}

// The text with each character at those offsets written as its code point, which every
// font can show.
std::string withCodePoints(const std::string& text, const std::set<std::size_t>& offsets) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const char* at = text.data() + i;
        const char* next = g_utf8_find_next_char(at, text.data() + text.size());
        const std::size_t length =
            next != nullptr ? static_cast<std::size_t>(next - at) : text.size() - i;
        if (offsets.count(i) > 0) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>",
                          static_cast<unsigned>(
                              g_utf8_get_char_validated(at, static_cast<gssize>(text.size() - i))));
            shown += code;
        } else {
            shown.append(at, length);
        }
        i += length;
    }
    return shown;
}

// A control character (a line break, a tab, an escape) in a name would move or hide text,
// and a bidirectional override or isolate would turn the text after it around: each is
// written as its code point like a character no font has, as the terminal's output shows it
// escaped.
bool control(gunichar c) {
    return obeyedByTerminals(static_cast<char32_t>(c));
}

std::string withControlsShown(const std::string& text) {
    const bool any = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // C1 controls start with 0xc2, the overrides and isolates with 0xe2
        return byte < 0x20 || byte == 0x7f || byte == 0xc2 || byte == 0xe2;
    });
    if (!any) return text;
    std::set<std::size_t> offsets;
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at != nullptr && at < end;
         at = g_utf8_find_next_char(at, end)) {
        if (control(g_utf8_get_char(at)))
            offsets.insert(static_cast<std::size_t>(at - text.data()));
    }
    return offsets.empty() ? text : withCodePoints(text, offsets);
}

// Replaces what no font can show, judged on the text laid out in one line so that no
// character is hidden by an ellipsis.
void showMissingCharacters(PangoLayout* layout, const std::string& text, bool breaks) {
    if (pango_layout_get_unknown_glyphs_count(layout) == 0) return;
    const int width = pango_layout_get_width(layout);
    const int height = pango_layout_get_height(layout);
    const PangoEllipsizeMode ellipsize = pango_layout_get_ellipsize(layout);
    pango_layout_set_width(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    const std::set<std::size_t> unknown = unknownCharacters(layout);
    pango_layout_set_width(layout, width);
    pango_layout_set_height(layout, height);
    pango_layout_set_ellipsize(layout, ellipsize);
    if (!unknown.empty()) setText(layout, withCodePoints(text, unknown), breaks);
}

// breaks: whether the layout is asked where its lines may break; always where it wraps.
PangoLayout* makeLayout(PangoContext* context, const std::string& text, const TextStyle& style,
                        double wrapWidth, bool breaks = false) {
    breaks = breaks || wrapWidth > 0;
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.mono ? "DejaVu Sans Mono" : "DejaVu Sans");
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(font, style.sizePt * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (style.alignRight) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        if (style.maxLines > 0) {
            pango_layout_set_height(layout, -style.maxLines);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        }
    }
    const std::string shown = withControlsShown(text);
    setText(layout, shown, breaks);
    showMissingCharacters(layout, shown, breaks);
    return layout;
}

// Where a context's TextMeasures is kept.
const cairo_user_data_key_t kMeasuresKey{};

TextMeasures* measuresOf(cairo_t* cr) {
    return static_cast<TextMeasures*>(cairo_get_user_data(cr, &kMeasuresKey));
}

template <typename T>
void appendBytes(std::string& key, const T& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// What tells one layout from another on the same context: every field of the style that
// the layout depends on, then the text. Set in one line, a text is laid out the same
// whatever its alignment and its most lines (which apply to a wrap width), so a value a
// table measures and then draws right-aligned is one layout.
constexpr std::size_t kStyleBytes = 2 * sizeof(double) + sizeof(int) + 4;

void appendStyle(std::string& key, const std::string& text, const TextStyle& style,
                 double wrapWidth) {
    const bool wraps = wrapWidth > 0;
    appendBytes(key, style.sizePt);
    appendBytes(key, wraps ? wrapWidth : 0);
    appendBytes(key, wraps ? style.maxLines : 0);
    const char flags[] = {style.bold, style.mono, style.italic, wraps && style.alignRight};
    key.append(flags, sizeof flags);
    key += text;
}

}  // namespace

PangoContext* TextMeasures::contextFor(cairo_t* cr, std::string& key) {
    // The translation does not change a layout; the rest of the matrix and the kind of
    // surface (its font options) do. A document has a handful of these.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const std::array<double, 5> kind{
        static_cast<double>(cairo_surface_get_type(cairo_get_target(cr))), m.xx, m.yx, m.xy, m.yy};
    auto found = std::find_if(contexts_.begin(), contexts_.end(), [&](const auto& c) {
        return std::memcmp(c.first.data(), kind.data(), sizeof kind) == 0;
    });
    if (found == contexts_.end()) {
        contexts_.emplace_back(
            kind, std::shared_ptr<PangoContext>(pango_cairo_create_context(cr), g_object_unref));
        found = std::prev(contexts_.end());
    }
    // A context lives as long as the store: its address tells it from the others.
    PangoContext* context = found->second.get();
    appendBytes(key, context);
    return context;
}

ShapedText::ShapedText(PangoLayout* layout)
    : layout_(layout, g_object_unref), size_(sizeOf(layout)) {}

namespace {

// Whether the layout, set without a wrap width, comes out the same set in a column of
// wrapWidth aligned left: one line, narrower than the column (so neither broken nor cut
// short), running left to right (a right-to-left line would stand at the column's right).
bool fitsUnbroken(PangoLayout* layout, double wrapWidth) {
    if (pango_layout_get_line_count(layout) != 1) return false;
    if (pango_layout_get_line_readonly(layout, 0)->resolved_dir != PANGO_DIRECTION_LTR)
        return false;
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    return width < static_cast<int>(wrapWidth * PANGO_SCALE);
}

// Whether the layout's text has no place inside it where a line may break. A layout set
// without the attributes that forbid breaks tells only where there are none at all; where
// it has one, the answer is left to a layout with them.
bool unbreakable(PangoLayout* layout) {
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &count);
    for (int i = 1; i + 1 < count; ++i) {
        if (attributes[i].is_line_break) return false;
    }
    return true;
}

}  // namespace

ShapedText::ShapedText(cairo_t* cr, const std::string& text, const TextStyle& style,
                       double wrapWidth) {
    TextMeasures* measures = measuresOf(cr);
    if (measures == nullptr) {
        *this = ShapedText(makeLayout(contextOf(cr), text, style, wrapWidth));
        backdrop_ = style.backdrop;
        return;
    }
    std::string key;
    key.reserve(sizeof(PangoContext*) + kStyleBytes + text.size());
    PangoContext* context = measures->contextFor(cr, key);
    const std::size_t contextPart = key.size();
    appendStyle(key, text, style, wrapWidth);
    auto found = measures->shaped_.find(key);
    if (found == measures->shaped_.end()) {
        // A table sets the same words in columns of many widths: where they fit one line,
        // the layout they have unwrapped serves every column.
        const ShapedText* unwrapped = nullptr;
        if (wrapWidth > 0 && !style.alignRight) {
            std::string plainKey = key.substr(0, contextPart);
            TextStyle plain = style;
            plain.maxLines = 0;
            appendStyle(plainKey, text, plain, 0);
            const auto plainFound = measures->shaped_.find(plainKey);
            if (plainFound != measures->shaped_.end() &&
                fitsUnbroken(plainFound->second.layout_.get(), wrapWidth))
                unwrapped = &plainFound->second;
        }
        found = measures->shaped_
                    .emplace(std::move(key),
                             unwrapped != nullptr
                                 ? *unwrapped
                                 : ShapedText(makeLayout(context, text, style, wrapWidth)))
                    .first;
    }
    *this = found->second;
    backdrop_ = style.backdrop;
}

std::vector<double> ShapedText::lineBottoms() const {
    std::vector<double> bottoms;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    do {
        PangoRectangle extent;
        pango_layout_iter_get_line_extents(iter, nullptr, &extent);
        bottoms.push_back(points(extent.y + extent.height));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return bottoms;
}

void ShapedText::draw(cairo_t* cr, double x, double y, TextAnchor anchor) const {
    switch (anchor) {
        case TextAnchor::topLeft:
            break;
        case TextAnchor::topCentre:
            x -= size_.width / 2;
            break;
        case TextAnchor::topRight:
            x -= size_.width;
            break;
        case TextAnchor::middleLeft:
            y -= size_.height / 2;
            break;
        case TextAnchor::middleRight:
            x -= size_.width, y -= size_.height / 2;
            break;
        case TextAnchor::bottomLeft:
            y -= size_.height;
            break;
        case TextAnchor::bottomRight:
            x -= size_.width, y -= size_.height;
            break;
        case TextAnchor::centre:
            x -= size_.width / 2, y -= size_.height / 2;
            break;
    }
    if (backdrop_) {
        cairo_save(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_rectangle(cr, x - 1, y, size_.width + 2, size_.height);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_.get());
    cairo_new_path(cr);  // no current point left for the next path to start from
}

void ShapedText::drawLines(cairo_t* cr, double x, double y, int first, int last) const {
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    double top = 0;
    int line = 0;
    do {
        if (line >= last) break;
        PangoRectangle extent;
        pango_layout_iter_get_line_extents(iter, nullptr, &extent);
        if (line == first) top = points(extent.y);
        if (line >= first) {
            const double baseline = points(pango_layout_iter_get_baseline(iter));
            cairo_move_to(cr, x + points(extent.x), y + baseline - top);
            pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
        }
        ++line;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_new_path(cr);
}

void TextMeasures::keepFor(cairo_t* cr) {
    cairo_set_user_data(cr, &kMeasuresKey, this, nullptr);
}

TextSize measureText(cairo_t* cr, const std::string& text, const TextStyle& style,
                     double wrapWidth) {
    return ShapedText(cr, text, style, wrapWidth).size();
}

double unbreakableWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    // Set in a line too narrow for any word, breaking only between words, each line holds
    // one unbreakable part and the widest sets the width.
    TextStyle words = style;
    words.maxLines = 0;
    words.alignRight = false;
    TextMeasures* measures = measuresOf(cr);
    std::string key;
    PangoContext* context = nullptr;
    if (measures == nullptr) {
        context = contextOf(cr);
    } else {
        key.reserve(sizeof(PangoContext*) + kStyleBytes + text.size());
        context = measures->contextFor(cr, key);
        appendStyle(key, text, words, 0);
        const auto found = measures->unbreakableWidths_.find(key);
        if (found != measures->unbreakableWidths_.end()) return found->second;
        // A text with nowhere to break is as wide as it is set unwrapped.
        const auto unwrapped = measures->shaped_.find(key);
        if (unwrapped != measures->shaped_.end() && unbreakable(unwrapped->second.layout_.get())) {
            const double width = unwrapped->second.size().width;
            measures->unbreakableWidths_.emplace(std::move(key), width);
            return width;
        }
    }
    PangoLayout* layout = makeLayout(context, text, words, 0, true);
    pango_layout_set_width(layout, 1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    const double width = sizeOf(layout).width;
    g_object_unref(layout);
    if (measures != nullptr) measures->unbreakableWidths_.emplace(std::move(key), width);
    return width;
}

TextSize drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
                  TextAnchor anchor, double wrapWidth) {
    const ShapedText shaped(cr, text, style, wrapWidth);
    shaped.draw(cr, x, y, anchor);
    return shaped.size();
}

}  // namespace veldran::report
