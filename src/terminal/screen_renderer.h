#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    // Where the terminal's cursor stands and which attributes it writes with.
    struct Pen {
        int sgr = kDefaultSgr;
        std::optional<CursorPos> at;  // unknown after a setup
    };
    // What the terminal shows in the drawn area, row by row where known.
    struct Shown {
        std::array<ScreenRow, kScreenRows> rows{};
        std::array<bool, kScreenRows> known{};
        Pen pen;
    };

    // One way of drawing a frame.
    struct Trial {
        std::string bytes;
        std::size_t cost() const { return bytes.size(); }
    };
    // The screen's commonest erasable blank, and the cells an erase cannot show.
    struct Blank {
        int attr;
        int unerasableCells;
    };

    // What a trial may change of the shown frame, kept to be put back.
    struct WholeFrame {
        Shown saved;
        WholeFrame takenAgain(const Shown& shown) const { return {shown}; }
        void putBack(Shown& shown) const { shown = saved; }
    };

    // Draws one change two ways from the same shown frame (`start`, the part of it the
    // draws may change) and keeps the cheaper, the first on a tie; the shown frame is then
    // what the kept bytes leave on the terminal. The second is tried only where
    // `mayBeShorter(cost of the first)` holds: it must hold wherever the second could cost
    // less, so the bytes are the same as trying always.
    template <typename Part, typename First, typename Second, typename MayBeShorter>
    std::string shorterDraw(Part start, First first, Second second, MayBeShorter mayBeShorter);

    bool staysInPlace(const TextScreen& screen, CursorShape cursor, std::string_view body) const;
    bool fits() const;
    bool fillsTerminal() const;
    int drawnRows() const;
    int drawnColumns() const;
    int scrollBottom() const;
    std::string setup();
    // Two cells look alike when their visible attributes and their glyphs are the same.
    bool looksDifferent(const ScreenCell& shown, const ScreenCell& wanted) const {
        return ((shown.attr ^ wanted.attr) & visibleBits_) != 0 ||
               glyphIds_[shown.ch] != glyphIds_[wanted.ch];
    }
    // A set of one row's columns: bit c - 1 for column c.
    struct RowDiff {
        std::array<std::uint64_t, 2> bits{};
        bool test(int column) const {
            const int at = column - 1;
            return ((bits[static_cast<std::size_t>(at >> 6)] >> (at & 63)) & 1) != 0;
        }
        bool any() const { return (bits[0] | bits[1]) != 0; }
        // The first column from `from` to `to` with its bit set, or `to` + 1.
        int next(int from, int to) const { return nextOf(bits, from, to); }
        // The first column from `from` to `to` with its bit clear, or `to` + 1.
        int nextClear(int from, int to) const { return nextOf({~bits[0], ~bits[1]}, from, to); }
        static int nextOf(const std::array<std::uint64_t, 2>& bits, int from, int to) {
            int at = from - 1;
            if (at < 64) {
                const std::uint64_t left = bits[0] >> at;
                if (left != 0) return std::min(at + std::countr_zero(left), to) + 1;
                at = 64;
            }
            if (at >= to) return to + 1;
            const std::uint64_t left = bits[1] >> (at - 64);
            return left != 0 ? std::min(at + std::countr_zero(left), to) + 1 : to + 1;
        }
        int count(int from, int to) const;
        // The last column from `from` to `to` with its bit set, or `from` - 1.
        int last(int from, int to) const;
        void clear(int from, int to);
    };
    // What drawing one row needs to know of its cells, found sixteen at a time.
    struct RowLook {
        RowDiff changed;     // they look different from what is shown
        RowDiff blank;       // an erase shows them
        RowDiff newAttr;     // their visible attribute is not that of the cell before
        RowDiff plainGlyph;  // their glyph is their code, one byte
    };
    // Looks at one row: what differs() and the rest then answer for that row, until it is
    // drawn or another is looked at.
    void lookAt(const ScreenRow& wanted, int row) const;
    // The row's cells from `from` to `to` are now shown as wanted.
    void shownAsWanted(int row, int from, int to) const {
        if (!shown_.known[row - 1]) return;
        if (from == to) {
            look_.changed.bits[static_cast<std::size_t>((from - 1) >> 6)] &=
                ~(std::uint64_t{1} << ((from - 1) & 63));
        } else {
            look_.changed.clear(from, to);
        }
    }
    bool differs(const ScreenRow& /*wanted*/, int /*row*/, int column) const {
        return look_.changed.test(column);
    }
    int nextDifference(const ScreenRow& /*wanted*/, int /*row*/, int from, int to) const {
        return look_.changed.next(from, to);
    }
    // From `from` on, the first column up to `to` that is no longer a changed cell no erase
    // shows (nor in the same visible attribute where asked), or `to` + 1.
    int changedGlyphsEnd(int from, int to, bool inOneAttribute) const;
    // The bytes of the glyphs from `from` to `to`.
    std::size_t glyphBytes(const ScreenRow& wanted, int from, int to) const;
    // A blank that an erase shows exactly: erased cells never blink.
    bool erasable(const ScreenCell& cell) const {
        return blankGlyphs_[cell.ch] && (cell.attr & kBlinkBit) == 0;
    }
    std::size_t gapRewrittenSize(const ScreenRow& wanted, int row, int from, int to) const;
    int lastWordInPen(const ScreenRow& wanted, int from, int to) const;
    int cellsToRedraw(const TextScreen& screen, int scrolls) const;
    std::string drawFrame(const TextScreen& screen);
    void scrollIfCheaper(const TextScreen& screen, std::string& out);
    // What one row adds to the tally of blanks.
    static constexpr int kMixedBlanks = -1;
    struct RowBlanks {
        int attrs = 0;  // how many attributes its blanks have, or kMixedBlanks
        std::array<std::uint8_t, 2> attr{};
        std::array<int, 2> count{};
    };
    Blank commonBlank(const TextScreen& screen);
    void tally(int row, int sign);
    RowBlanks rowBlanks(const ScreenRow& row) const;
    int unerasableCells(const TextScreen& screen);
    int blanksIn(const ScreenRow& row) const;
    std::size_t drawnAtLeast(const TextScreen& screen, std::size_t limit) const;
    bool fewRowsShownAlready(const TextScreen& screen) const;
    std::size_t clearedFrameAtLeast(const Blank& blank) const;
    std::string clearedFrame(const TextScreen& screen, int attr);
    void drawRows(const TextScreen& screen, std::string& out);
    bool unchanged(const ScreenRow& wanted, int row) const;
    void drawSpan(const ScreenRow& wanted, int row, int from, int to, std::string& out);
    int drawBlankRun(const ScreenRow& wanted, int row, int from, int to, std::string& out);
    int blankRunEnd(const ScreenRow& wanted, int from, int to) const;
    int blankRunLast(const ScreenRow& wanted, int row, int from, int to) const;
    bool writtenAsItStands(const ScreenCell& blank) const;
    bool loneBlankWrittenAsItStands(const ScreenRow& wanted, int row, int at, int to) const;
    int writeStretch(const ScreenRow& wanted, int row, int from, int to, std::string& out);
    int writeStretchCellByCell(const ScreenRow& wanted, int row, int from, int to,
                               std::string& out);
    void writeCell(int row, int column, const ScreenCell& cell, std::string& out);
    // Most glyphs are one byte: those go out without a call.
    void appendGlyph(std::uint8_t ch, std::string& out) const {
        const std::string& glyph = glyphs_[ch];
        if (glyph.size() == 1) {
            out.push_back(glyph.front());
        } else {
            out += glyph;
        }
    }
    // Most cells are in the attribute of the one before: that costs no call.
    void setAttribute(std::uint8_t attr, std::string& out) {
        if (visibleAttribute(attr, traits_.colours) != shown_.pen.sgr) changeAttribute(attr, out);
    }
    void changeAttribute(std::uint8_t attr, std::string& out);
    const std::string& attributeChange(int from, std::uint8_t attr) const;
    void writeNotice(std::string& out);
    // Most cells are written where the last one left the cursor: that costs no call.
    void moveTo(CursorPos to, std::string& out, const ScreenRow* wanted = nullptr) {
        if (shown_.pen.at != to) travel(to, out, wanted);
    }
    void travel(CursorPos to, std::string& out, const ScreenRow* wanted);
    std::size_t rewriteSize(const ScreenRow& wanted, CursorPos at, CursorPos to,
                            std::size_t limit) const;
    void placeCursor(const TextScreen& screen, CursorShape shape, std::string& out);

    // A frame's bytes seldom need more room than this.
    static constexpr std::size_t kTrialBytes = 4096;
    // A glyph's bytes in a fixed place, so a run of glyphs is copied without a call each.
    struct GlyphSlot {
        static constexpr std::size_t kBytes = 8;
        std::array<char, kBytes> bytes{};
        std::uint8_t size = 0;
    };

    // Room for a row's glyphs, each copied whole from its slot. Kept out of the loop that
    // gathers them, so that its few values stay in registers.
    using Gathered = std::array<char, kScreenColumns * GlyphSlot::kBytes>;
    [[gnu::noinline]] char* changeGatheredAttribute(Gathered& gathered, char* next,
                                                    std::uint8_t attr, std::string& out);
    [[gnu::noinline]] char* gatherSame(char* next, const ScreenCell* cells,
                                       std::size_t count) const;
    // The changed glyphs from `from` to `to`, each attribute change made where it is due;
    // where to gather next.
    char* gatherChanged(Gathered& gathered, char* next, const ScreenRow& wanted, int from, int to,
                        std::string& out);

    TerminalTraits traits_;
    GlyphTable glyphs_;
    std::array<GlyphSlot, 256> glyphSlots_{};
    bool glyphsInSlots_ = true;  // no glyph is longer than a slot
    // Codes with the same glyph share the lowest such code, so cells compare cheaply.
    std::array<std::uint8_t, 256> glyphIds_{};
    std::array<bool, 256> blankGlyphs_{};  // the codes shown as a blank
    // The bits of an attribute byte that the colour mode shows.
    std::uint8_t visibleBits_ = 0xFF;
    Shown shown_;
    // The blanks of the screen's rows as last counted, by attribute.
    struct BlankTally {
        std::array<ScreenRow, kScreenRows> rows{};
        std::array<RowBlanks, kScreenRows> byRow{};
        std::array<int, 128> counts{};  // by attribute: a blank an erase shows never blinks
    } blanks_;
    // The cells no erase shows, as last counted, row by row and in all.
    struct UnerasableTally {
        std::array<ScreenRow, kScreenRows> rows{};
        std::array<int, kScreenRows> byRow{};
        int cells = 0;
    } unerasable_;
    bool blanksAreSpaceAndNul_ = false;  // the codes shown as a blank are 0 and 32 alone
    bool needsSetup_ = true;
    bool cursorVisible_ = true;
    std::optional<CursorShape> shape_;  // the last shape sent
    // Attribute changes made so far, by where they start and end.
    struct SgrEntry {
        int key = -1;
        std::string bytes;
    };
    mutable std::array<SgrEntry, 64> sgrCache_{};
    // Which codes share a glyph: none, codes 0 and 32 alone, or others (looked up in
    // glyphIds_ cell by cell).
    enum class SharedGlyphs { none, spaceAndNul, others };
    SharedGlyphs sharedGlyphs_ = SharedGlyphs::others;
    bool plainGlyphs_ = false;  // codes 32 to 126 show as themselves, one byte each
    mutable RowLook look_;      // of the row last looked at
    // The rows' own cells as last looked at, and in which present.
    mutable std::array<RowLook, kScreenRows> wantedLooks_{};
    mutable std::array<std::uint64_t, kScreenRows> lookedAt_{};
    std::uint64_t presents_ = 0;
};

}  // namespace veldran
