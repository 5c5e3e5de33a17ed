#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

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

// A font of the DejaVu family at a size in points; characters it lacks come from the
// fallback fonts the system has.
struct TextStyle {
    double sizePt = 9;
    bool bold = false;
    bool mono = false;
    bool italic = false;
    bool backdrop = false;    // a white box behind the text, so lines under it do not hide it
    bool alignRight = false;  // inside the wrap width
    int maxLines = 0;         // with a wrap width: at most this many lines, the last cut short
                              // with an ellipsis when the text goes on
};

// Width and height of a laid-out text, in the surface's units.
struct TextSize {
    double width = 0;
    double height = 0;
};

// A text laid out once by Pango, to be measured and then drawn without shaping it again.
// With a wrap width it breaks between words, and inside a word that is wider than the
// line; a number and the unit after it ("4.015279E+15 V/m") are never broken apart.
// A character that no installed font has, a control character and a bidirectional override
// or isolate are shown as their code point, "<U+1F4E1>", "<U+202E>". On a context with a
// TextMeasures, a text already laid out there in the same style, width and orientation is taken
// from it, not shaped again. Copies share the layout.
class ShapedText {
public:
    ShapedText(cairo_t* cr, const std::string& text, const TextStyle& style, double wrapWidth = 0);

    TextSize size() const { return size_; }
    // The distance from the text's top to the bottom of each of its lines.
    std::vector<double> lineBottoms() const;

    // Draws the whole text with its anchor at (x, y).
    void draw(cairo_t* cr, double x, double y, TextAnchor anchor = TextAnchor::topLeft) const;
    // Draws lines [first, last) with the top of the first at y, as a text split over pages.
    void drawLines(cairo_t* cr, double x, double y, int first, int last) const;

private:
    friend double unbreakableWidth(cairo_t*, const std::string&, const TextStyle&);
    // Takes the layout over.
    explicit ShapedText(PangoLayout* layout);

    std::shared_ptr<PangoLayout> layout_;
    TextSize size_;
    bool backdrop_ = false;
};

// The texts of one document as laid out, for its passes: it measures every text before it
// draws it, and shows the same words many times, so each is shaped once and drawn from its
// layout. Metrics differ between kinds of surface (hinting), not between surfaces of one
// kind, so one store serves a document's measuring pass and its drawing pass. A layout
// belongs to a Pango context that stays as it was made (a context brought up to date marks
// every layout of it for shaping again): one for each kind of surface and each rotation or
// scale the text is drawn in.
class TextMeasures {
public:
    TextMeasures() = default;
    TextMeasures(const TextMeasures&) = delete;
    TextMeasures& operator=(const TextMeasures&) = delete;

    // ShapedText, measureText and unbreakableWidth on cr keep their layouts and sizes here;
    // the store must outlive cr's use. Without a store they shape the text every time.
    void keepFor(cairo_t* cr);

private:
    friend class ShapedText;
    friend double unbreakableWidth(cairo_t*, const std::string&, const TextStyle&);
    // The context for texts drawn on cr as it stands; appends to key what tells it apart.
    PangoContext* contextFor(cairo_t* cr, std::string& key);

    // Each context with the kind of surface and the matrix it serves.
    std::vector<std::pair<std::array<double, 5>, std::shared_ptr<PangoContext>>> contexts_;
    std::unordered_map<std::string, ShapedText> shaped_;
    std::unordered_map<std::string, double> unbreakableWidths_;
};

// Lays out UTF-8 text with Pango; wraps at wrapWidth when it is positive.
TextSize measureText(cairo_t* cr, const std::string& text, const TextStyle& style,
                     double wrapWidth = 0);
// The width of the text's widest part that cannot be broken: its longest word, or a
// number with its unit. A column this wide holds the text without breaking a word.
double unbreakableWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws UTF-8 text with its anchor at (x, y); returns its size.
TextSize drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y,
                  TextAnchor anchor = TextAnchor::topLeft, double wrapWidth = 0);

}  // namespace veldran::report
