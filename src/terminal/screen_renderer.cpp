#include "terminal/screen_renderer.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace veldran {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// Reset attributes, clear everything, autowrap off.
constexpr std::string_view kClearAll = "\x1b[0m\x1b[2J\x1b[?7l";
constexpr std::string_view kViewportRegion = "\x1b[1;24r";
constexpr std::string_view kFullRegion = "\x1b[r";
constexpr std::string_view kGiveBack = "\x1b[r\x1b[?7h\x1b[0m\x1b[0 q";

std::string csi(int n, char final) {
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

std::string cursorAt(CursorPos to) {
    if (to.column == 1) return csi(to.row, 'H');
    return "\x1b[" + std::to_string(to.row) + ';' + std::to_string(to.column) + 'H';
}

std::string_view shapeSequence(CursorShape shape) {
    return shape == CursorShape::block ? "\x1b[2 q" : "\x1b[4 q";
}

// The cell where a cursor in the pending wrap stands.
CursorPos shownCursor(CursorPos cursor) {
    return {cursor.row, std::min(cursor.column, kScreenColumns)};
}

}  // namespace

ScreenRenderer::ScreenRenderer(TerminalTraits traits)
    : traits_(std::move(traits)), glyphs_(makeGlyphTable(traits_.utf8, traits_.codeset)) {
    invalidate(traits_.rows, traits_.columns);
}

std::string ScreenRenderer::startSequence() {
    return setup();
}

std::string ScreenRenderer::render(TextScreen& screen, CursorShape cursor) {
    std::string body;
    if (needsSetup_) body += setup();
    scrollIfCheaper(screen, body);
    for (int r = 1; r <= drawnRows(); ++r)
        drawRow(screen.row(r), r, body);
    std::string out;
    if (!body.empty() && cursorVisible_) {
        out += kHideCursor;
        cursorVisible_ = false;
    }
    out += body;
    out.append(static_cast<std::size_t>(screen.bellsSinceRender()), '\a');
    screen.markRendered();
    placeCursor(screen, cursor, out);
    return out;
}

std::string ScreenRenderer::restoreSequence(const TextScreen& screen) const {
    std::string out(kGiveBack);
    out += cursorAt(shownCursor(screen.getCursor()));
    out += kShowCursor;
    return out;
}

void ScreenRenderer::invalidate(int rows, int columns) {
    // A terminal that reports no size is taken to be the screen's size.
    const bool sized = rows > 0 && columns > 0;
    traits_.rows = sized ? rows : kScreenRows;
    traits_.columns = sized ? columns : kScreenColumns;
    needsSetup_ = true;
}

bool ScreenRenderer::fits() const {
    return traits_.rows >= kScreenRows && traits_.columns >= kScreenColumns;
}

// A small terminal keeps its last row for the notice.
int ScreenRenderer::drawnRows() const {
    return fits() ? kScreenRows : std::min(kScreenRows, traits_.rows - 1);
}

int ScreenRenderer::drawnColumns() const {
    return std::min(kScreenColumns, traits_.columns);
}

std::string ScreenRenderer::setup() {
    std::string out(kHideCursor);
    out += kClearAll;
    out += fits() ? kViewportRegion : kFullRegion;
    known_.fill(false);
    sgr_ = kDefaultSgr;
    at_.reset();
    cursorVisible_ = false;
    shape_.reset();
    needsSetup_ = false;
    if (!fits()) writeNotice(out);
    return out;
}

bool ScreenRenderer::looksDifferent(const ScreenCell& shown, const ScreenCell& wanted) const {
    return visibleAttribute(shown.attr, traits_.colours) !=
               visibleAttribute(wanted.attr, traits_.colours) ||
           glyphs_[shown.ch] != glyphs_[wanted.ch];
}

// How many viewport cells need drawing if the terminal first scrolls by `scrolls` rows.
int ScreenRenderer::cellsToRedraw(const TextScreen& screen, int scrolls) const {
    int count = 0;
    for (int r = 1; r <= kViewportRows; ++r) {
        const int from = r + scrolls;
        if (from > kViewportRows || !known_[from - 1]) {
            count += kScreenColumns;
            continue;
        }
        for (int c = 0; c < kScreenColumns; ++c)
            count += looksDifferent(shown_[from - 1][c], screen.row(r)[c]) ? 1 : 0;
    }
    return count;
}

void ScreenRenderer::scrollIfCheaper(const TextScreen& screen, std::string& out) {
    const int scrolls = screen.scrollsSinceRender();
    if (!fits() || scrolls <= 0 || scrolls >= kViewportRows) return;
    if (cellsToRedraw(screen, scrolls) >= cellsToRedraw(screen, 0)) return;
    for (int r = 1; r <= kViewportRows; ++r) {
        const int from = r + scrolls;
        known_[r - 1] = from <= kViewportRows && known_[from - 1];
        if (known_[r - 1]) shown_[r - 1] = shown_[from - 1];
    }
    out += csi(scrolls, 'S');
}

void ScreenRenderer::drawRow(const ScreenRow& wanted, int row, std::string& out) {
    const ScreenRow& shown = shown_[row - 1];
    const bool known = known_[row - 1];
    for (int c = 1; c <= drawnColumns(); ++c) {
        if (known && !looksDifferent(shown[c - 1], wanted[c - 1])) continue;
        writeCell(row, c, wanted[c - 1], out);
    }
    known_[row - 1] = true;
}

void ScreenRenderer::writeCell(int row, int column, const ScreenCell& cell, std::string& out) {
    moveTo({row, column}, out);
    out += sgrChange(sgr_, cell.attr, traits_.colours);
    sgr_ = visibleAttribute(cell.attr, traits_.colours);
    out += glyphs_[cell.ch];
    shown_[row - 1][column - 1] = cell;
    // Without autowrap the cursor stays on the last column; where exactly is not relied on.
    if (column < traits_.columns) {
        at_ = CursorPos{row, column + 1};
    } else {
        at_.reset();
    }
}

void ScreenRenderer::writeNotice(std::string& out) {
    const std::string_view notice(kTooSmallNotice);
    const int length = std::min(static_cast<int>(notice.size()), traits_.columns);
    moveTo({traits_.rows, 1}, out);
    out += notice.substr(0, static_cast<std::size_t>(length));
    at_.reset();
}

void ScreenRenderer::moveTo(CursorPos to, std::string& out) {
    if (at_ == to) return;
    if (at_ && at_->row == to.row && to.column == 1) {
        out += '\r';
    } else if (at_ && at_->row == to.row && at_->column < to.column) {
        out += csi(to.column - at_->column, 'C');
    } else {
        out += cursorAt(to);
    }
    at_ = to;
}

void ScreenRenderer::placeCursor(const TextScreen& screen, CursorShape shape, std::string& out) {
    const CursorPos pos = shownCursor(screen.getCursor());
    const bool onScreen = pos.row <= drawnRows() && pos.column <= drawnColumns();
    if (shape == CursorShape::hidden || !onScreen) {
        if (cursorVisible_) out += kHideCursor;
        cursorVisible_ = false;
        return;
    }
    moveTo(pos, out);
    if (shape_ != shape) out += shapeSequence(shape);
    shape_ = shape;
    if (!cursorVisible_) out += kShowCursor;
    cursorVisible_ = true;
}

}  // namespace veldran
