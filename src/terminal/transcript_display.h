#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/text_screen.h"
#include "terminal/glyph_table.h"
#include "terminal/held_output.h"

namespace veldran {

// The display for standard output that is not a terminal: a plain UTF-8 transcript with one
// line per screen row, made as the cursor leaves the row, and a form feed line between
// screens. No escape sequences, no bell, no colours. Attach it to the screen as its
// observer as well. A write that fails throws StreamFailure once; nothing is written after.
class TranscriptDisplay : public Display, public ScreenObserver {
public:
    // Receives the transcript's bytes.
    using Sink = std::function<void(std::string_view)>;

    // Writes to a file descriptor, which it does not close, in large blocks: each written
    // when full, before each wait for a key and at the end.
    explicit TranscriptDisplay(int fd);
    // Hands each line to a sink as it is made (a test's string, for instance).
    explicit TranscriptDisplay(Sink sink);

    // Writes out the rows made so far (a key is awaited) and marks the screen rendered.
    void present(TextScreen& screen, CursorShape cursor) override;
    // Always: this display exists for output that is not a terminal.
    bool outputRedirected() const override { return true; }
    // Writes the cursor's row, which no line end has written yet, once, and the rest.
    void restore(TextScreen& screen) override;
    // The rows not yet written, for a signal that ends the program; null with a sink.
    HeldOutput* heldOutput() { return held_.get(); }

    // Writes the row as one line, trailing blanks removed.
    void rowLeft(const ScreenRow& row) override;
    // Writes the cursor's row if it holds anything; the next row starts a new page.
    void beforeClear(const ScreenRow& cursorRow) override;

private:
    // A glyph's bytes in a fixed place, so a line is copied without a call per cell.
    struct LineGlyph {
        static constexpr std::size_t kMost = 4;
        std::array<char, kMost> bytes{};
        std::uint8_t size = 0;
        bool blank = false;
    };
    static std::array<LineGlyph, 256> lineGlyphsOf(const GlyphTable& glyphs);

    static constexpr std::string_view kPageBreak = "\f\n";
    // Code page 437 is ASCII from the space to the tilde.
    static constexpr std::uint8_t kFirstPlain = 0x20;
    static constexpr std::uint8_t kPlainCodes = 0x7F - kFirstPlain;

    // The most bytes a row's line takes with a page break before it and its line end
    // (each glyph copied whole).
    static constexpr std::size_t kMostLineBytes =
        kPageBreak.size() + kScreenColumns * LineGlyph::kMost + 1;
    // Not a length: the row holds codes other than the plain ones.
    static constexpr std::size_t kNotPlain = ~std::size_t{0};

    // The row as one line, trailing blanks removed, with a page break before it where one is
    // due and its line end, made in place in the block (or in line_ for a sink); an empty
    // line only where `evenEmpty`.
    void putRow(const ScreenRow& row, bool evenEmpty);
    // Makes the row's line, trailing blanks removed, at `out` (which takes every glyph
    // copied whole); its length in bytes.
    std::size_t makeLine(const ScreenRow& row, char* out) const;
    // For a row of plain codes only, its line without the trailing spaces made at `out`
    // (which takes all the row's codes); its length. kNotPlain for any other row.
    static std::size_t plainLine(const ScreenRow& row, char* out);
    void flush();

    Sink sink_;
    std::unique_ptr<HeldOutput> held_;
    bool failed_ = false;
    std::array<LineGlyph, 256> lineGlyphs_;
    // Where a sink's line is made.
    std::array<char, kMostLineBytes> line_{};
    bool pageHasRows_ = false;
    bool pageBreakDue_ = false;
    bool restored_ = false;
};

}  // namespace veldran
