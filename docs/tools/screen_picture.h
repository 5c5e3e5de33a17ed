#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace veldran::screenshots {

// One character cell as the terminal shows it: colour numbers 0-15 of the screen.
struct PictureCell {
    std::string glyph = " ";  // one character as UTF-8
    int foreground = 7;
    int background = 0;
};

// A whole text screen, row by row, with the cursor where it is visible.
struct ScreenPicture {
    int rows = kScreenRows;
    int columns = kScreenColumns;
    std::vector<PictureCell> cells = std::vector<PictureCell>(kScreenRows * kScreenColumns);
    std::optional<CursorPos> cursor;  // 1-based; empty when hidden

    PictureCell& at(int row, int column) { return cells[(row - 1) * columns + column - 1]; }
    const PictureCell& at(int row, int column) const {
        return cells[(row - 1) * columns + column - 1];
    }
};

// The picture as an SVG document in the screen's palette, the cursor as an underline.
std::string renderSvg(const ScreenPicture& picture);

// Text with the characters that XML gives a meaning replaced by entities.
std::string escapeXml(const std::string& text);

}  // namespace veldran::screenshots
