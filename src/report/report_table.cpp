#include "report/report_table.h"

#include <algorithm>
#include <numeric>

namespace veldran::report {

namespace {

constexpr double kPad = 2;   // above and below the text of a cell
constexpr double kPadX = 3;  // beside it: two make the space between columns
// A table whose words do not fit whole is set smaller, down to this size in points; and a
// value still wider than its column smaller again, down to the second.
constexpr double kSmallestTablePt = 5.5;
constexpr double kSmallestValuePt = 4.5;
// However long its longest word, a text column asks for at most this share of the width,
// and for no more than this many times its type size (some twenty letters): a longer
// "word" is a name or a code without blanks, broken where the line ends.
constexpr double kWidestWordShare = 0.3;
constexpr double kWidestWordEms = 12;
// A heading broken into two lines takes a little more than half its width.
constexpr double kHeadingShareInTwoLines = 0.55;

struct Columns {
    std::vector<double> x;  // left edge of each column
    std::vector<double> width;
};

// How one cell is set: its style, the width it wraps at (0: one line), and its text laid
// out so, which the row's height and its drawing take.
struct CellSetting {
    TextStyle style;
    double wrap;
    ShapedText shaped;
};

const std::string kEmpty;

const std::string& cellOf(const std::vector<std::string>& cells, std::size_t i) {
    return i < cells.size() ? cells[i] : kEmpty;
}

// Each column's width at three degrees of need: its widest cell in one line (natural); the
// least it takes without breaking a word of its cells or a short column's cells at all
// (comfortable); the least it takes without breaking a word of its heading or a value
// (least).
struct ColumnNeeds {
    std::vector<double> natural, comfortable, least;
};

ColumnNeeds needsOf(PageFlow& flow, const std::vector<TableColumn>& columns,
                    const std::vector<TableRow>& rows, const TextStyle& plain,
                    const TextStyle& bold) {
    cairo_t* cr = flow.cr();
    const double room = flow.width();
    const std::size_t n = columns.size();
    ColumnNeeds needs{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        const TableColumn& column = columns[i];
        const double heading = measureText(cr, column.heading, bold).width;
        double natural = heading;
        double widestValue = 0;
        for (const TableRow& row : rows) {
            const double w = measureText(cr, cellOf(row.cells, i), row.over ? bold : plain).width;
            natural = std::max(natural, w);
            widestValue = std::max(widestValue, w);
        }
        natural += 2 * kPadX;
        double least = std::min(unbreakableWidth(cr, column.heading, bold) + 2 * kPadX,
                                room * kWidestWordShare);
        if (column.numeric) least = std::max(least, widestValue + 2 * kPadX);
        least = std::min(least, natural);
        double comfortable = least;
        if (natural <= room / static_cast<double>(n)) {
            comfortable = natural;
        } else if (column.numeric) {
            // A heading over values reads best in two lines at most.
            comfortable = std::clamp(heading * kHeadingShareInTwoLines + 2 * kPadX, least, natural);
        } else {
            double widestWord = 0;
            for (const TableRow& row : rows) {
                widestWord = std::max(widestWord, unbreakableWidth(cr, cellOf(row.cells, i),
                                                                   row.over ? bold : plain));
            }
            const double cap = std::min(room * kWidestWordShare, kWidestWordEms * plain.sizePt);
            comfortable = std::clamp(std::min(widestWord + 2 * kPadX, cap), least, natural);
        }
        needs.natural[i] = natural;
        needs.comfortable[i] = comfortable;
        needs.least[i] = least;
    }
    return needs;
}

double sum(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0);
}

// From the widths of floor, the room left shared out evenly among the columns that would
// take more, none beyond its width in above: the columns that need little more get all they
// need, and the widest columns, which wrap either way, what remains.
std::vector<double> filled(std::vector<double> widths, const std::vector<double>& above,
                           double room) {
    std::vector<std::size_t> order(widths.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return above[a] - widths[a] < above[b] - widths[b];
    });
    double left = room - sum(widths);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        const double share = left / static_cast<double>(order.size() - k);
        const double more = std::min(share, above[i] - widths[i]);
        widths[i] += more;
        left -= more;
    }
    return widths;
}

// The widths across the page: the natural ones with the room to spare shared in proportion
// when they fit; else the greatest degree of need that fits, with what is left filled up
// toward the degree above; where even the least does not fit, every column gives up the
// same share and its values are set smaller.
std::vector<double> widthsOf(const ColumnNeeds& needs, double room) {
    std::vector<double> widths = needs.natural;
    const double natural = sum(needs.natural);
    if (natural <= room) {
        for (double& w : widths)
            w += (room - natural) * w / natural;
        return widths;
    }
    const std::pair<const std::vector<double>*, const std::vector<double>*> degrees[] = {
        {&needs.comfortable, &needs.natural}, {&needs.least, &needs.comfortable}};
    for (const auto& [floor, above] : degrees) {
        if (sum(*floor) <= room) return filled(*floor, *above, room);
    }
    const double least = sum(needs.least);
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = needs.least[i] * room / least;
    return widths;
}

Columns columnsOf(const PageFlow& flow, std::vector<double> widths) {
    Columns layout;
    double x = flow.left();
    for (double w : widths) {
        layout.x.push_back(x);
        x += w;
    }
    layout.width = std::move(widths);
    return layout;
}

// The cell in its style, smaller where its column is too narrow for a value (set in one
// line, wrap 0) or for a part of a text that cannot be broken.
CellSetting fitted(cairo_t* cr, const std::string& text, TextStyle style, double wrap,
                   double inner) {
    for (int tries = 0; tries < 8; ++tries) {
        ShapedText shaped(cr, text, style, wrap);
        const double width = shaped.size().width;
        if (width <= inner || style.sizePt <= kSmallestValuePt) return {style, wrap, shaped};
        style.sizePt = std::max(kSmallestValuePt, style.sizePt * inner / width - 0.05);
    }
    return {style, wrap, ShapedText(cr, text, style, wrap)};
}

std::vector<CellSetting> settingsOf(PageFlow& flow, const Columns& layout,
                                    const std::vector<TableColumn>& columns,
                                    const std::vector<std::string>& cells, const TextStyle& style,
                                    bool heading) {
    std::vector<CellSetting> settings;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TableColumn& column = columns[i];
        const std::string& text = heading ? column.heading : cellOf(cells, i);
        const double inner = layout.width[i] - 2 * kPadX;
        TextStyle cell = style;
        cell.alignRight = column.numeric;
        if (column.numeric && !heading) {
            // Right-aligned by hand: without a wrap width the text sets its own width.
            settings.push_back(fitted(flow.cr(), text, cell, 0, inner));
            continue;
        }
        if (!heading) cell.maxLines = column.maxLines;
        settings.push_back(fitted(flow.cr(), text, cell, inner, inner));
    }
    return settings;
}

double rowHeight(const std::vector<CellSetting>& settings) {
    double height = 0;
    for (const CellSetting& s : settings)
        height = std::max(height, s.shaped.size().height);
    return height + 2 * kPad;
}

// The rules under the rows, stroked together as one path: a rule and the texts beside it
// never meet, so it may follow them; what covers half of a rule, the shading of the row
// under it, and the end of the page come only after the rules before them are stroked.
class RowRules {
public:
    explicit RowRules(PageFlow& flow) : flow_(flow) {}
    RowRules(const RowRules&) = delete;
    RowRules& operator=(const RowRules&) = delete;
    ~RowRules() { stroke(); }

    void add(double y) { ys_.push_back(y); }
    void stroke() {
        if (ys_.empty()) return;
        cairo_t* cr = flow_.cr();
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        cairo_set_line_width(cr, 0.4);
        for (double y : ys_) {
            cairo_move_to(cr, flow_.left(), y);
            cairo_line_to(cr, flow_.left() + flow_.width(), y);
        }
        cairo_stroke(cr);
        ys_.clear();
    }
    // A shaded area from flow's y down by height, over the rule above it.
    void shade(double height, double r, double g, double b) {
        stroke();
        cairo_t* cr = flow_.cr();
        cairo_set_source_rgb(cr, r, g, b);
        cairo_rectangle(cr, flow_.left(), flow_.y(), flow_.width(), height);
        cairo_fill(cr);
    }

private:
    PageFlow& flow_;
    std::vector<double> ys_;
};

void drawRow(PageFlow& flow, const Columns& layout, const std::vector<CellSetting>& settings,
             double height, double shade, RowRules& rules) {
    cairo_t* cr = flow.cr();
    if (shade < 1) rules.shade(height, shade, shade, shade);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const CellSetting& s = settings[i];
        if (s.wrap > 0 || !s.style.alignRight) {
            s.shaped.draw(cr, layout.x[i] + kPadX, flow.y() + kPad);
        } else {
            s.shaped.draw(cr, layout.x[i] + layout.width[i] - kPadX, flow.y() + kPad,
                          TextAnchor::topRight);
        }
    }
    rules.add(flow.y() + height);
}

}  // namespace

void drawTable(PageFlow& flow, const std::vector<TableColumn>& columns,
               const std::vector<TableRow>& rows, double fontPt) {
    TextStyle plain{fontPt};
    TextStyle bold{fontPt, true};
    ColumnNeeds needs = needsOf(flow, columns, rows, plain, bold);
    // A table too wide to hold its words whole is set smaller, as far as it stays readable.
    for (int tries = 0;
         tries < 3 && sum(needs.comfortable) > flow.width() && plain.sizePt > kSmallestTablePt;
         ++tries) {
        const double pads = 2 * kPadX * static_cast<double>(columns.size());
        plain.sizePt = bold.sizePt =
            std::max(kSmallestTablePt,
                     plain.sizePt * (flow.width() - pads) / (sum(needs.comfortable) - pads) - 0.05);
        needs = needsOf(flow, columns, rows, plain, bold);
    }
    const Columns layout = columnsOf(flow, widthsOf(needs, flow.width()));
    const std::vector<CellSetting> headings = settingsOf(flow, layout, columns, {}, bold, true);
    const double headHeight = rowHeight(headings);

    RowRules rules(flow);
    auto head = [&] {
        if (flow.drawing()) drawRow(flow, layout, headings, headHeight, 0.88, rules);
        flow.skip(headHeight);
    };
    bool headed = false;
    for (const TableRow& row : rows) {
        const std::vector<CellSetting> settings =
            settingsOf(flow, layout, columns, row.cells, row.over ? bold : plain, false);
        const double height = rowHeight(settings);
        const int page = flow.pages();
        const double needed = (headed ? 0 : headHeight) + height;
        if (flow.drawing() && needed > flow.room()) rules.stroke();  // the page may end here
        flow.need(needed);
        if (!headed || flow.pages() != page) head();
        headed = true;
        if (flow.drawing()) {
            if (row.over) rules.shade(height, 1.0, 0.82, 0.82);
            drawRow(flow, layout, settings, height, 1, rules);
        }
        flow.skip(height);
    }
    if (!headed) head();
}

}  // namespace veldran::report
