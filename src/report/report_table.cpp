#include "report/report_table.h"

#include <algorithm>

namespace veldran::report {

namespace {

constexpr double kPad = 2;

struct Layout {
    std::vector<double> x;  // left edge of each column
    std::vector<double> width;
};

Layout columnsOf(const PageFlow& flow, const std::vector<TableColumn>& columns) {
    double shares = 0;
    for (const TableColumn& c : columns)
        shares += c.share;
    Layout layout;
    double x = flow.left();
    for (const TableColumn& c : columns) {
        layout.x.push_back(x);
        layout.width.push_back(flow.width() * c.share / shares);
        x += layout.width.back();
    }
    return layout;
}

double rowHeight(PageFlow& flow, const Layout& layout, const std::vector<std::string>& cells,
                 const TextStyle& style) {
    double height = 0;
    for (std::size_t i = 0; i < cells.size() && i < layout.width.size(); ++i) {
        height = std::max(
            height, measureText(flow.cr(), cells[i], style, layout.width[i] - 2 * kPad).height);
    }
    return height + 2 * kPad;
}

void drawRow(PageFlow& flow, const Layout& layout, const std::vector<TableColumn>& columns,
             const std::vector<std::string>& cells, const TextStyle& style, double height,
             double shade) {
    cairo_t* cr = flow.cr();
    const double right = flow.left() + flow.width();
    if (shade < 1) {
        cairo_set_source_rgb(cr, shade, shade, shade);
        cairo_rectangle(cr, flow.left(), flow.y(), flow.width(), height);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < cells.size() && i < layout.width.size(); ++i) {
        const double wrap = layout.width[i] - 2 * kPad;
        TextStyle cell = style;
        cell.alignRight = columns[i].numeric;
        drawText(cr, cells[i], cell, layout.x[i] + kPad, flow.y() + kPad, TextAnchor::topLeft,
                 wrap);
    }
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 0.4);
    cairo_move_to(cr, flow.left(), flow.y() + height);
    cairo_line_to(cr, right, flow.y() + height);
    cairo_stroke(cr);
}

}  // namespace

void drawTable(PageFlow& flow, const std::vector<TableColumn>& columns,
               const std::vector<TableRow>& rows, double fontPt) {
    const Layout layout = columnsOf(flow, columns);
    const TextStyle plain{fontPt};
    const TextStyle bold{fontPt, true};
    std::vector<std::string> headings;
    for (const TableColumn& c : columns)
        headings.push_back(c.heading);
    const double headHeight = rowHeight(flow, layout, headings, bold);

    auto head = [&] {
        if (flow.drawing()) drawRow(flow, layout, columns, headings, bold, headHeight, 0.88);
        flow.skip(headHeight);
    };
    bool headed = false;
    for (const TableRow& row : rows) {
        const TextStyle& style = row.over ? bold : plain;
        const double height = rowHeight(flow, layout, row.cells, style);
        const int page = flow.pages();
        flow.need((headed ? 0 : headHeight) + height);
        if (!headed || flow.pages() != page) head();
        headed = true;
        if (flow.drawing()) {
            if (row.over) {
                cairo_set_source_rgb(flow.cr(), 1.0, 0.82, 0.82);
                cairo_rectangle(flow.cr(), flow.left(), flow.y(), flow.width(), height);
                cairo_fill(flow.cr());
            }
            drawRow(flow, layout, columns, row.cells, style, height, 1);
        }
        flow.skip(height);
    }
    if (!headed) head();
}

}  // namespace veldran::report
