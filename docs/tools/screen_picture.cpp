#include "screen_picture.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "terminal/colour_sgr.h"

namespace veldran::screenshots {
namespace {

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kFontSize = 16;
constexpr int kBaseline = 15;  // from the top of a cell
constexpr int kCursorHeight = 2;
constexpr const char* kFonts = "'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace";

// The colour as the program itself sends it in 24-bit mode, so the pictures and the
// terminal share one palette.
std::string paletteColour(int number) {
    const std::string sgr =
        sgrChange(kDefaultSgr, static_cast<std::uint8_t>(number), ColourMode::trueColour);
    int red = 0;
    int green = 0;
    int blue = 0;
    std::sscanf(sgr.c_str(), "\x1b[38;2;%d;%d;%d", &red, &green, &blue);
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "#%02x%02x%02x", red, green, blue);
    return hex.data();
}

// The first column after the run of cells from `column` on that share `key`.
template <typename Key>
int runEnd(const ScreenPicture& picture, int row, int column, Key key) {
    int end = column + 1;
    while (end <= picture.columns && key(picture.at(row, end)) == key(picture.at(row, column)))
        ++end;
    return end;
}

void writeBackgrounds(std::ostream& out, const ScreenPicture& picture, int row) {
    for (int column = 1; column <= picture.columns;) {
        const int end =
            runEnd(picture, row, column, [](const PictureCell& c) { return c.background; });
        out << "<rect x=\"" << (column - 1) * kCellWidth << "\" y=\"" << (row - 1) * kCellHeight
            << "\" width=\"" << (end - column) * kCellWidth << "\" height=\"" << kCellHeight
            << "\" fill=\"" << paletteColour(picture.at(row, column).background) << "\"/>\n";
        column = end;
    }
}

// One text element for the cells first..last, each glyph placed on its own column.
void writeText(std::ostream& out, const ScreenPicture& picture, int row, int first, int last) {
    out << "<text x=\"";
    for (int column = first; column <= last; ++column)
        out << (column == first ? "" : " ") << (column - 1) * kCellWidth;
    out << "\" y=\"" << (row - 1) * kCellHeight + kBaseline << "\" fill=\""
        << paletteColour(picture.at(row, first).foreground) << "\">";
    for (int column = first; column <= last; ++column)
        out << escapeXml(picture.at(row, column).glyph);
    out << "</text>\n";
}

void writeTexts(std::ostream& out, const ScreenPicture& picture, int row) {
    auto blank = [&](int column) { return picture.at(row, column).glyph == " "; };
    for (int column = 1; column <= picture.columns;) {
        const int end =
            runEnd(picture, row, column, [](const PictureCell& c) { return c.foreground; });
        int first = column;
        int last = end - 1;
        while (first <= last && blank(first))
            ++first;
        while (last >= first && blank(last))
            --last;
        if (first <= last) writeText(out, picture, row, first, last);
        column = end;
    }
}

void writeCursor(std::ostream& out, const ScreenPicture& picture) {
    if (!picture.cursor) return;
    const CursorPos& at = *picture.cursor;
    out << "<rect x=\"" << (at.column - 1) * kCellWidth << "\" y=\""
        << at.row * kCellHeight - kCursorHeight - 1 << "\" width=\"" << kCellWidth << "\" height=\""
        << kCursorHeight << "\" fill=\"" << paletteColour(picture.at(at.row, at.column).foreground)
        << "\"/>\n";
}

}  // namespace

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string renderSvg(const ScreenPicture& picture) {
    std::ostringstream out;
    const int width = picture.columns * kCellWidth;
    const int height = picture.rows * kCellHeight;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"" << kFonts
        << "\" font-size=\"" << kFontSize << "\" xml:space=\"preserve\">\n";
    out << "<g shape-rendering=\"crispEdges\">\n";
    for (int row = 1; row <= picture.rows; ++row)
        writeBackgrounds(out, picture, row);
    out << "</g>\n";
    for (int row = 1; row <= picture.rows; ++row)
        writeTexts(out, picture, row);
    writeCursor(out, picture);
    out << "</svg>\n";
    return out.str();
}

}  // namespace veldran::screenshots
