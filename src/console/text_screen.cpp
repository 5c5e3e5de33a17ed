#include "console/text_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/number_format.h"
#include "fault/fatal_error.h"

namespace veldran {
namespace {

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr int kPendingWrap = kScreenColumns + 1;

// Every code but the line ends and the bell goes into a cell.
constexpr bool shownAsGlyph(char c) {
    const auto code = static_cast<std::uint8_t>(c);
    return code != kBell && code != kLineFeed && code != kCarriageReturn;
}

// The function-key label row: each of the ten keys takes 8 columns, its number in light grey
// on black followed by its (empty) label in reverse video and one blank.
constexpr std::uint8_t kKeyNumberAttr = 0x07;
constexpr std::uint8_t kKeyLabelAttr = 0x70;
constexpr int kFunctionKeys = 10;
constexpr int kKeySpacing = 8;

// Puts the first `most` codes into cells of one attribute as far as they are shown as
// glyphs, up to the first line end or bell; how many it put. With SSE2 (every x86-64
// processor) sixteen at a time in one pass: each sixteen is checked for codes up to the
// carriage return's 13 (the bell and the line ends are among them) and goes into its cells
// with the attribute interleaved as the cells hold it; sixteen that hold any such code,
// and the codes after them, go one by one.
std::size_t putGlyphs(ScreenCell* cells, const char* text, std::size_t most,
                      std::uint8_t attribute) {
    std::size_t k = 0;
#if defined(__SSE2__)
    static_assert(sizeof(ScreenCell) == 2 && offsetof(ScreenCell, ch) == 0);
    if (most >= 16) {
        // Spread from a whole register: a byte kept on the stack and read back wider stalls
        // the load until the byte's store has gone out.
        const __m128i attributes = _mm_set1_epi32(static_cast<int>(attribute * 0x01010101u));
        const __m128i lastControl = _mm_set1_epi8(static_cast<char>(kCarriageReturn));
        // True when the sixteen at `at` are all glyphs and are now in their cells.
        auto sixteen = [&](std::size_t at) {
            const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(codes, lastControl), codes);
            if (_mm_movemask_epi8(low) != 0) return false;
            auto* out = reinterpret_cast<__m128i*>(cells + at);
            _mm_storeu_si128(out, _mm_unpacklo_epi8(codes, attributes));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(codes, attributes));
            return true;
        };
        while (k + 16 <= most && sixteen(k))
            k += 16;
        // The last sixteen again where the count is no multiple of sixteen: the cells they
        // share with those before get the same code and attribute.
        if (k == most || (k + 16 > most && sixteen(most - 16))) return most;
    }
#endif
    for (; k < most && shownAsGlyph(text[k]); ++k)
        cells[k] = {static_cast<std::uint8_t>(text[k]), attribute};
    return k;
}

}  // namespace

void TextScreen::startAt(CursorPos cursor) {
    cursor_ = cursor;
    if (cursor_.row == kScreenRows) {
        cursor_.row = kViewportRows;
        scrollViewport();
    }
}

void TextScreen::setForeground(int colour) {
    if (colour < 0 || colour > 31) throw FatalError(errorIllegalCall, FaultSite::foregroundColour);
    foreground_ = colour;
    attribute_ = static_cast<std::uint8_t>(16 * (background_ % 8) + foreground_ % 16 +
                                           (foreground_ >= 16 ? 128 : 0));
}

void TextScreen::setBackground(int colour) {
    if (colour < 0 || colour > 15) throw FatalError(errorIllegalCall, FaultSite::backgroundColour);
    background_ = colour;
    setForeground(foreground_);
}

void TextScreen::clearScreen() {
    if (observer_) observer_->beforeClear(cells_[cursor_.row - 1]);
    for (int r = 1; r <= kScreenRows; ++r)
        fillRow(r, attribute_);
    if (functionKeyRow_) drawFunctionKeyRow();
    cursor_ = {1, 1};
    scrolls_ = 0;
}

void TextScreen::printText(std::string_view text) {
    printItem(text);
}

void TextScreen::printLine(std::string_view text) {
    printItem(text);
    lineEnd();
}

void TextScreen::printNumber(float x) {
    printItem(formatNumber(x) + ' ');
}

void TextScreen::printItem(std::string_view item) {
    const int left = kScreenColumns + 1 - cursor_.column;
    if (static_cast<int>(item.size()) > left && cursor_.column > 1) lineEnd();
    for (std::size_t i = 0; i < item.size();) {
        // A run of shown characters that fits on the row goes straight into its cells:
        // writeChar would do the same, one call per character.
        const std::size_t room =
            cursor_.column <= kScreenColumns ? std::size_t(kScreenColumns + 1 - cursor_.column) : 0;
        const std::size_t most = std::min(room, item.size() - i);
        const std::size_t run = putGlyphs(cells_[cursor_.row - 1].data() + (cursor_.column - 1),
                                          item.data() + i, most, attribute_);
        cursor_.column += static_cast<int>(run);
        i += run;
        if (i < item.size()) writeChar(static_cast<std::uint8_t>(item[i++]));
    }
}

void TextScreen::writeChar(std::uint8_t c) {
    if (c == kCarriageReturn || c == kLineFeed) {
        lineEnd();
        return;
    }
    if (c == kBell) {
        bell();
        return;
    }
    if (cursor_.column == kPendingWrap) lineEnd();
    putCell(cursor_.row, cursor_.column, c);
    ++cursor_.column;
}

void TextScreen::writeText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!shownAsGlyph(text[i])) {
            writeChar(static_cast<std::uint8_t>(text[i++]));
            continue;
        }
        if (cursor_.column == kPendingWrap) lineEnd();
        // The run of glyphs that fits on the row goes straight into its cells.
        const std::size_t most =
            std::min(static_cast<std::size_t>(kPendingWrap - cursor_.column), text.size() - i);
        const std::size_t run = putGlyphs(cells_[cursor_.row - 1].data() + (cursor_.column - 1),
                                          text.data() + i, most, attribute_);
        cursor_.column += static_cast<int>(run);
        i += run;
    }
}

void TextScreen::lineEnd() {
    if (observer_) observer_->rowLeft(cells_[cursor_.row - 1]);
    cursor_.column = 1;
    if (cursor_.row == kScreenRows) cursor_.row = kViewportRows;
    if (cursor_.row == kViewportRows) {
        scrollViewport();
    } else {
        ++cursor_.row;
    }
}

void TextScreen::setCursor(CursorPos cursor) {
    cursor_ = cursor;
}

void TextScreen::bell() {
    ++bells_;
}

void TextScreen::consoleWrite(std::string_view text) {
    for (char ch : text) {
        if (cursor_.column == kPendingWrap) consoleLineEnd();
        putCell(cursor_.row, cursor_.column, static_cast<std::uint8_t>(ch));
        ++cursor_.column;
    }
}

void TextScreen::consoleLineEnd() {
    if (observer_) observer_->rowLeft(cells_[cursor_.row - 1]);
    cursor_.column = 1;
    if (cursor_.row == kScreenRows) {
        scrollWholeScreen();
    } else {
        ++cursor_.row;
    }
    // The report takes row 25 whole: labels left beside it would scroll up with it and stay
    // on the screen after the program.
    if (cursor_.row == kScreenRows && functionKeyRow_) setFunctionKeyRow(false);
}

void TextScreen::setFunctionKeyRow(bool shown) {
    if (!shown && !functionKeyRow_) return;  // row 25 holds something else: keep it
    functionKeyRow_ = shown;
    if (shown) {
        drawFunctionKeyRow();
    } else {
        fillRow(kScreenRows, attribute_);
    }
}

void TextScreen::markRendered() {
    scrolls_ = 0;
    bells_ = 0;
}

void TextScreen::markAllChanged() {
    scrolls_ = 0;
}

void TextScreen::putCell(int row, int column, std::uint8_t ch) {
    cells_[row - 1][column - 1] = {ch, attribute_};
}

void TextScreen::fillRow(int row, std::uint8_t attr) {
#if defined(__SSE2__)
    // Eight blank cells a store, their value made in a register: filled cell by cell, the
    // compiler builds it on the stack and each row's first store waits for it to land.
    const __m128i blanks = _mm_set1_epi32(static_cast<int>((0x00200020u | attr * 0x01000100u)));
    auto* out = reinterpret_cast<__m128i*>(cells_[row - 1].data());
    static_assert(sizeof(ScreenRow) % sizeof(__m128i) == 0);
    for (std::size_t k = 0; k < sizeof(ScreenRow) / sizeof(__m128i); ++k)
        _mm_storeu_si128(out + k, blanks);
#else
    cells_[row - 1].fill({' ', attr});
#endif
}

void TextScreen::scrollViewport() {
    for (int r = 1; r < kViewportRows; ++r)
        cells_[r - 1] = cells_[r];
    fillRow(kViewportRows, attribute_);
    ++scrolls_;
}

void TextScreen::scrollWholeScreen() {
    for (int r = 1; r < kScreenRows; ++r)
        cells_[r - 1] = cells_[r];
    fillRow(kScreenRows, attribute_);
    markAllChanged();
}

void TextScreen::drawFunctionKeyRow() {
    ScreenRow& row = cells_[kScreenRows - 1];
    row.fill({' ', kKeyNumberAttr});
    for (int key = 1; key <= kFunctionKeys; ++key) {
        const std::string number = std::to_string(key);
        const int start = (key - 1) * kKeySpacing;
        for (int i = 0; i < kKeySpacing - 1; ++i) {
            const bool isNumber = i < static_cast<int>(number.size());
            row[start + i] = {isNumber ? static_cast<std::uint8_t>(number[i]) : std::uint8_t{' '},
                              isNumber ? kKeyNumberAttr : kKeyLabelAttr};
        }
    }
}

}  // namespace veldran
