#pragma once

#include <string>
#include <vector>

#include "report/page_flow.h"

namespace veldran::report {

// One column: its heading, its share of the page's width and its alignment.
struct TableColumn {
    std::string heading;
    double share = 1;      // widths are in proportion to the shares
    bool numeric = false;  // right-aligned
};

// One row; a row over a limit stands out in colour and in bold, with its mark in the text.
struct TableRow {
    std::vector<std::string> cells;
    bool over = false;
};

// Draws a table across the page; the headings repeat at the top of every page it reaches.
void drawTable(PageFlow& flow, const std::vector<TableColumn>& columns,
               const std::vector<TableRow>& rows, double fontPt);

}  // namespace veldran::report
