#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace veldran::command {

// A table of rows of cells, each column as wide as its widest cell; the first column left,
// the numbers right-aligned. The cells' texts are kept in one buffer: a station's output has
// tables of some twenty rows for every configuration.
class Table {
public:
    explicit Table(std::vector<bool> rightAligned) : right_(std::move(rightAligned)) {}
    void add(std::initializer_list<std::string_view> row, bool over = false) {
        startRow(over);
        for (const std::string_view cell : row)
            add(cell);
    }
    // A row cell by cell: startRow, then each cell given whole (add) or written in place,
    // appended to text() between cellStart() and endCell().
    void startRow(bool over = false) { rows_.push_back({cells_.size(), 0, over}); }
    void add(std::string_view cell) {
        const std::size_t start = cellStart();
        text_.append(cell);
        endCell(start);
    }
    std::string& text() { return text_; }
    std::size_t cellStart() const { return text_.size(); }
    void endCell(std::size_t start) {
        const std::size_t size = text_.size() - start;
        cells_.push_back({start, size, displayWidth(std::string_view(text_).substr(start))});
        ++rows_.back().count;
    }
    // Empties the table, keeping its room for the next.
    void clear() {
        text_.clear();
        cells_.clear();
        rows_.clear();
    }
    // Appends the table to out, each line after indent.
    void renderInto(std::string& out, std::string_view indent, bool colour) const {
        std::vector<std::size_t>& width = width_;
        width.assign(right_.size(), 0);
        for (const Row& r : rows_) {
            for (std::size_t i = 0; i < r.count; ++i)
                width[i] = std::max(width[i], cells_[r.first + i].width);
        }
        for (const Row& r : rows_) {
            // The row's bytes written in place: the indent, each cell padded to its column's
            // width and two blanks between, then the blanks at its end dropped.
            const std::size_t start = out.size();
            std::size_t size = indent.size();
            for (std::size_t i = 0; i < r.count; ++i) {
                const Cell& cell = cells_[r.first + i];
                size += cell.size + (width[i] - cell.width) + (i + 1 < r.count ? 2 : 0);
            }
            out.resize(start + size);
            char* at = std::copy(indent.begin(), indent.end(), out.data() + start);
            for (std::size_t i = 0; i < r.count; ++i) {
                const Cell& cell = cells_[r.first + i];
                const char* text = text_.data() + cell.offset;
                const std::size_t pad = width[i] - cell.width;
                if (right_[i]) at = std::fill_n(at, pad, ' ');
                at = std::copy(text, text + cell.size, at);
                if (!right_[i]) at = std::fill_n(at, pad, ' ');
                if (i + 1 < r.count) at = std::fill_n(at, 2, ' ');
            }
            std::size_t end = out.size();
            while (end > start && out[end - 1] == ' ')
                --end;
            out.resize(end);
            if (colour && r.over) {
                out.insert(start, "\x1b[1;31m");
                out.append("\x1b[0m");
            }
            out.push_back('\n');
        }
    }
    std::string render(std::string_view indent, bool colour) const {
        std::string out;
        renderInto(out, indent, colour);
        return out;
    }

private:
    // Columns count characters, not the bytes of UTF-8.
    static std::size_t displayWidth(std::string_view s) {
        return static_cast<std::size_t>(
            std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
    }
    struct Cell {
        std::size_t offset;
        std::size_t size;
        std::size_t width;
    };
    struct Row {
        std::size_t first;  // into cells_
        std::size_t count;
        bool over;
    };
    std::vector<bool> right_;
    std::string text_;
    std::vector<Cell> cells_;
    std::vector<Row> rows_;
    mutable std::vector<std::size_t> width_;  // each column's, kept with its room
};

}  // namespace veldran::command
