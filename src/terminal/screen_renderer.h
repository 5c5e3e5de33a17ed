#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/display.h"
#include "console/text_screen.h"
#include "terminal/colour_sgr.h"
#include "terminal/glyph_table.h"

namespace veldran {

// What the terminal is: its colours, whether it takes UTF-8, and its size.
struct TerminalTraits {
    ColourMode colours = ColourMode::ansi16;
    bool utf8 = true;
    std::string codeset = "UTF-8";  // used with iconv when utf8 is false
    int rows = 25;
    int columns = 80;
};

// Shown on the last row of a terminal too small for the whole screen.
inline constexpr char kTooSmallNotice[] = "Finestra troppo piccola: servono 80 x 25";

// Turns the changes of a screen model into the bytes that bring the terminal up to date.
// It remembers what the terminal shows, so each frame sends only what differs. Pure: it
// never writes anything itself.
class ScreenRenderer {
  public:
    explicit ScreenRenderer(TerminalTraits traits);

    // Bytes to set the terminal up at start-up: clear it in its default colours, autowrap
    // off, scroll region rows 1 to 24.
    std::string startSequence();
    // Bytes of one present: scrolls, changed cells, bells, then the cursor; marks the
    // screen rendered.
    std::string render(TextScreen& screen, CursorShape cursor);
    // Bytes that give the terminal back: scroll region reset, autowrap on, attributes
    // reset, default cursor shape, cursor shown at the screen's cursor.
    std::string restoreSequence(const TextScreen& screen) const;
    // The terminal's contents are unknown (resize, resume): the next render sets the
    // terminal up again and repaints all.
    void invalidate(int rows, int columns);

  private:
    bool fits() const;
    int drawnRows() const;
    int drawnColumns() const;
    std::string setup();
    bool looksDifferent(const ScreenCell& shown, const ScreenCell& wanted) const;
    int cellsToRedraw(const TextScreen& screen, int scrolls) const;
    void scrollIfCheaper(const TextScreen& screen, std::string& out);
    void drawRow(const ScreenRow& wanted, int row, std::string& out);
    void writeCell(int row, int column, const ScreenCell& cell, std::string& out);
    void writeNotice(std::string& out);
    void moveTo(CursorPos to, std::string& out);
    void placeCursor(const TextScreen& screen, CursorShape shape, std::string& out);

    TerminalTraits traits_;
    GlyphTable glyphs_;
    // What the terminal shows in the drawn area, row by row where known.
    std::array<ScreenRow, kScreenRows> shown_{};
    std::array<bool, kScreenRows> known_{};
    bool needsSetup_ = true;
    int sgr_ = kDefaultSgr;
    std::optional<CursorPos> at_;  // the terminal's cursor, when known
    bool cursorVisible_ = true;
    std::optional<CursorShape> shape_;  // the last shape sent
};

}  // namespace veldran
