#include "terminal/screen_renderer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "terminal/cursor_motion.h"

namespace veldran {
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// Reset attributes, clear everything, autowrap off.
constexpr std::string_view kClearAll = "\x1b[0m\x1b[2J\x1b[?7l";
constexpr std::string_view kViewportRegion = "\x1b[1;24r";
constexpr std::string_view kFullRegion = "\x1b[r";
constexpr std::string_view kGiveBack = "\x1b[r\x1b[?7h\x1b[0m\x1b[0 q";
// Erased cells take the current background (back-colour erase).
constexpr std::string_view kEraseDisplay = "\x1b[2J";
constexpr std::string_view kEraseLineEnd = "\x1b[K";
constexpr std::string_view kResetAttributes = "\x1b[0m";
constexpr int kNoBlank = -1;

std::string_view shapeSequence(CursorShape shape) {
    return shape == CursorShape::block ? "\x1b[2 q" : "\x1b[4 q";
}

// The cell where a cursor in the pending wrap stands.
CursorPos shownCursor(CursorPos cursor) {
    return {cursor.row, std::min(cursor.column, kScreenColumns)};
}

// A glyph as one number, equal only for equal glyphs: its length above its bytes. Every
// glyph of UTF-8 and of the usual codesets is at most four bytes; a longer one is keyed
// by its code alone (shown alike, such codes are then only redrawn needlessly).
std::uint64_t glyphKey(const std::string& glyph, int code) {
    constexpr std::size_t kLongest = 7;
    if (glyph.size() > kLongest) return (std::uint64_t{kLongest + 1} << 56) | unsigned(code);
    std::uint64_t key = glyph.size();
    for (char c : glyph)
        key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

// Four cells at a time, as one 64-bit word: the code of each in its low byte, the attribute
// in its high one, where the machine stores words that way round.
constexpr bool kCellsInWords = std::endian::native == std::endian::little;
constexpr std::uint64_t kCellLowBits = 0x7FFF7FFF7FFF7FFFu;
constexpr std::uint64_t kCellHighBit = 0x8000800080008000u;

std::uint64_t fourCells(const ScreenCell* cells) {
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

// The high bit of each cell of `bits` that has any bit set.
constexpr std::uint64_t anyBitOfCell(std::uint64_t bits) {
    return (((bits & kCellLowBits) + kCellLowBits) | bits) & kCellHighBit;
}

// Which of four cells the first high bit of anyBitOfCell() stands for.
int firstCellOf(std::uint64_t highBits) {
    return std::countr_zero(highBits) / 16;
}

// How many cells have their high bit set in `highBits` (one multiply: machines without a
// population count instruction would otherwise make a call of it).
constexpr int cellsWithHighBit(std::uint64_t highBits) {
    return static_cast<int>(((highBits >> 15) * 0x0001000100010001u) >> 48);
}

// Every cell's place holding `pattern`.
constexpr std::uint64_t inEveryCell(std::uint16_t pattern) {
    return pattern * 0x0001000100010001u;
}

// The bits set in `bits`, counted without the call that a machine without a population
// count instruction makes of std::popcount.
constexpr int bitsSet(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

#if defined(__SSE2__)
// The cells of a row whose bits under `mask` are `value`, as a bit each (column c as bit
// c - 1), found sixteen at a time.
std::array<std::uint64_t, 2> cellsWhere(const ScreenCell* row, std::uint16_t mask,
                                        std::uint16_t value) {
    const __m128i masked = _mm_set1_epi16(static_cast<short>(mask));
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(value));
    std::array<std::uint64_t, 2> bits{};
    for (int c = 0; c < kScreenColumns; c += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c + 8));
        const __m128i lowIs = _mm_cmpeq_epi16(_mm_and_si128(low, masked), wanted);
        const __m128i highIs = _mm_cmpeq_epi16(_mm_and_si128(high, masked), wanted);
        bits[static_cast<std::size_t>(c >> 6)] |=
            static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lowIs, highIs))))
            << (c & 63);
    }
    return bits;
}
#endif

// Glyphs and colour changes only: a visible cursor just steps along as they are written.
bool writesInPlace(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x1b) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return false;
            i = bytes.find_first_not_of("0123456789;", i + 2);
            if (i == std::string_view::npos || bytes[i] != 'm') return false;
        } else if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

ScreenRenderer::ScreenRenderer(TerminalTraits traits)
    : traits_(std::move(traits)), glyphs_(makeGlyphTable(traits_.utf8, traits_.codeset)) {
    // Each glyph's lowest code, found by the glyph's key in a small open-addressed table
    // filled in code order.
    constexpr std::size_t kSlots = 512;
    std::array<std::pair<std::uint64_t, int>, kSlots> slots{};
    slots.fill({0, -1});
    for (int ch = 0; ch < 256; ++ch) {
        const std::uint64_t key = glyphKey(glyphs_[ch], ch);
        std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> 55;
        while (slots[slot].second >= 0 && slots[slot].first != key)
            slot = (slot + 1) % kSlots;
        if (slots[slot].second < 0) slots[slot] = {key, ch};
        glyphIds_[ch] = static_cast<std::uint8_t>(slots[slot].second);
    }
    static_assert(sizeof(ScreenCell) == 2 && std::is_trivially_copyable_v<ScreenCell>);
    visibleBits_ = static_cast<std::uint8_t>(visibleAttribute(0xFF, traits_.colours));
    for (int ch = 0; ch < 256; ++ch)
        blankGlyphs_[ch] = glyphIds_[ch] == glyphIds_[' '];
    blanksAreSpaceAndNul_ = true;
    for (int ch = 0; ch < 256; ++ch)
        blanksAreSpaceAndNul_ = blanksAreSpaceAndNul_ && blankGlyphs_[ch] == (ch == 0 || ch == ' ');
    bool distinct = true;
    bool spaceAndNul = glyphIds_[' '] == 0;
    for (int ch = 0; ch < 256; ++ch) {
        distinct = distinct && glyphIds_[ch] == ch;
        spaceAndNul = spaceAndNul && glyphIds_[ch] == (ch == ' ' ? 0 : ch);
    }
    plainGlyphs_ = true;
    for (int ch = 32; ch < 127; ++ch)
        plainGlyphs_ = plainGlyphs_ && glyphs_[ch] == std::string(1, static_cast<char>(ch));
    sharedGlyphs_ = distinct      ? SharedGlyphs::none
                    : spaceAndNul ? SharedGlyphs::spaceAndNul
                                  : SharedGlyphs::others;
    for (int ch = 0; ch < 256; ++ch) {
        const std::string& glyph = glyphs_[ch];
        if (glyph.size() > GlyphSlot::kBytes) glyphsInSlots_ = false;
        GlyphSlot& slot = glyphSlots_[ch];
        slot.size = static_cast<std::uint8_t>(std::min(glyph.size(), GlyphSlot::kBytes));
        std::copy_n(glyph.begin(), slot.size, slot.bytes.begin());
    }
    for (int r = 1; r <= kScreenRows; ++r) {
        tally(r, +1);
        unerasable_.byRow[r - 1] = kScreenColumns - blanksIn(unerasable_.rows[r - 1]);
        unerasable_.cells += unerasable_.byRow[r - 1];
    }
    invalidate(traits_.rows, traits_.columns);
}

std::string ScreenRenderer::startSequence() {
    return setup();
}

std::string ScreenRenderer::render(TextScreen& screen, CursorShape cursor) {
    ++presents_;
    std::string body;
    if (needsSetup_) body += setup();
    body += drawFrame(screen);
    std::string out;
    if (!body.empty() && cursorVisible_ && !staysInPlace(screen, cursor, body)) {
        out += kHideCursor;
        cursorVisible_ = false;
    }
    out += body;
    out.append(static_cast<std::size_t>(screen.bellsSinceRender()), '\a');
    screen.markRendered();
    placeCursor(screen, cursor, out);
    // A typed character is then echoed without a colour change.
    if (cursorVisible_) setAttribute(screen.attribute(), out);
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

// The cursor, shown where the frame starts, only steps along the frame to where it is
// shown next: it need not be hidden for it.
bool ScreenRenderer::staysInPlace(const TextScreen& screen, CursorShape cursor,
                                  std::string_view body) const {
    const CursorPos pos = shownCursor(screen.getCursor());
    return cursor != CursorShape::hidden && shown_.pen.at == pos && pos.row <= drawnRows() &&
           pos.column <= drawnColumns() && writesInPlace(body);
}

bool ScreenRenderer::fits() const {
    return traits_.rows >= kScreenRows && traits_.columns >= kScreenColumns;
}

// Erasing the whole display then touches no cell outside the screen.
bool ScreenRenderer::fillsTerminal() const {
    return traits_.rows == kScreenRows && traits_.columns == kScreenColumns;
}

// A small terminal keeps its last row for the notice.
int ScreenRenderer::drawnRows() const {
    return fits() ? kScreenRows : std::min(kScreenRows, traits_.rows - 1);
}

int ScreenRenderer::drawnColumns() const {
    return std::min(kScreenColumns, traits_.columns);
}

// The last row of the scroll region: a line feed there would scroll.
int ScreenRenderer::scrollBottom() const {
    return fits() ? kViewportRows : traits_.rows;
}

std::string ScreenRenderer::setup() {
    std::string out(kHideCursor);
    out += kClearAll;
    out += fits() ? kViewportRegion : kFullRegion;
    shown_.known.fill(false);
    shown_.pen = Pen{};
    cursorVisible_ = false;
    shape_.reset();
    needsSetup_ = false;
    if (!fits()) writeNotice(out);
    return out;
}

int ScreenRenderer::RowDiff::count(int from, int to) const {
    int count = 0;
    for (int at = from - 1; at < to;) {
        const int word = at >> 6;
        const int end = std::min(to, (word + 1) * 64);
        const int length = end - at;
        const std::uint64_t run =
            length == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << length) - 1);
        count += bitsSet(bits[static_cast<std::size_t>(word)] & (run << (at & 63)));
        at = end;
    }
    return count;
}

int ScreenRenderer::RowDiff::last(int from, int to) const {
    for (int at = to - 1; at >= from - 1;) {
        const std::uint64_t below = bits[static_cast<std::size_t>(at >> 6)] << (63 - (at & 63));
        if (below != 0) return std::max(at - std::countl_zero(below), from - 2) + 1;
        at = (at & ~63) - 1;
    }
    return from - 1;
}

void ScreenRenderer::RowDiff::clear(int from, int to) {
    if (from > to) return;
    // The columns from `from` to `to` as bits of both words.
    const auto upTo = [](int columns) -> std::array<std::uint64_t, 2> {
        if (columns >= 64)
            return {~std::uint64_t{0},
                    columns >= 128 ? ~std::uint64_t{0} : (std::uint64_t{1} << (columns - 64)) - 1};
        return {(std::uint64_t{1} << columns) - 1, 0};
    };
    const auto below = upTo(from - 1);
    const auto through = upTo(to);
    bits[0] &= ~(through[0] & ~below[0]);
    bits[1] &= ~(through[1] & ~below[1]);
}

void ScreenRenderer::lookAt(const ScreenRow& wanted, int row) const {
    static_assert(kScreenColumns == 80);
    const bool known = shown_.known[row - 1];
    // What the row's cells are alone is found once a present (both ways of drawing it look).
    RowLook& ofRow = wantedLooks_[static_cast<std::size_t>(row - 1)];
    const bool found = lookedAt_[static_cast<std::size_t>(row - 1)] == presents_;
    const ScreenCell* shown = shown_.rows[row - 1].data();
    const ScreenCell* cells = wanted.data();
    std::array<std::uint64_t, 2> apart{};       // in their visible attributes
    std::array<std::uint64_t, 2> codesApart{};  // in their codes alone
    std::array<std::uint64_t, 2> blanks{};
    std::array<std::uint64_t, 2> newAttrs{};
    std::array<std::uint64_t, 2> plain{};
#if defined(__SSE2__)
    const __m128i attrBits = _mm_set1_epi16(static_cast<short>(visibleBits_ << 8));
    const __m128i codeBits = _mm_set1_epi16(0x00FF);
    const __m128i notBlank = _mm_set1_epi16(0x00DF);
    const __m128i notErasable = _mm_set1_epi16(static_cast<short>(0x80DF));
    const __m128i belowPlain = _mm_set1_epi16(32);
    const __m128i abovePlain = _mm_set1_epi16(127);
    const __m128i zero = _mm_setzero_si128();
    const bool spaceAndNul = sharedGlyphs_ == SharedGlyphs::spaceAndNul;
    // Sixteen cells at a time: each compare gives a 0xFFFF lane per cell, two of them
    // packed give a byte per cell, and those a bit each.
    const auto bitsOf = [](__m128i low, __m128i high) {
        return static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))));
    };
    const auto load = [](const ScreenCell* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const auto sameIn = [&](__m128i a, __m128i b, __m128i bits) {
        return _mm_cmpeq_epi16(_mm_and_si128(_mm_xor_si128(a, b), bits), zero);
    };
    const auto plainIn = [&](__m128i w) {
        const __m128i code = _mm_and_si128(w, codeBits);
        return _mm_andnot_si128(_mm_cmplt_epi16(code, belowPlain),
                                _mm_cmplt_epi16(code, abovePlain));
    };
    const auto codesIn = [&](__m128i s, __m128i w, __m128i sameAttr) {
        __m128i sameCode = sameIn(s, w, codeBits);
        // Codes 0 and 32 show the same blank.
        if (spaceAndNul) {
            const __m128i bothBlank = _mm_and_si128(_mm_or_si128(s, w), notBlank);
            sameCode = _mm_or_si128(sameCode, _mm_cmpeq_epi16(bothBlank, zero));
        }
        return _mm_andnot_si128(sameCode, sameAttr);
    };
    for (int c = 0; c < kScreenColumns; c += 16) {
        const __m128i w0 = load(cells + c);
        const __m128i w1 = load(cells + c + 8);
        const auto word = static_cast<std::size_t>(c >> 6);
        const int shift = c & 63;
        if (!found) {
            const __m128i before0 = c == 0 ? _mm_slli_si128(w0, 2) : load(cells + c - 1);
            const __m128i before1 = load(cells + c + 7);
            blanks[word] |= bitsOf(_mm_cmpeq_epi16(_mm_and_si128(w0, notErasable), zero),
                                   _mm_cmpeq_epi16(_mm_and_si128(w1, notErasable), zero))
                            << shift;
            newAttrs[word] |=
                (~bitsOf(sameIn(w0, before0, attrBits), sameIn(w1, before1, attrBits)) & 0xFFFF)
                << shift;
            plain[word] |= bitsOf(plainIn(w0), plainIn(w1)) << shift;
        }
        if (!known) continue;
        const __m128i s0 = load(shown + c);
        const __m128i s1 = load(shown + c + 8);
        const __m128i sameAttr0 = sameIn(s0, w0, attrBits);
        const __m128i sameAttr1 = sameIn(s1, w1, attrBits);
        apart[word] |= (~bitsOf(sameAttr0, sameAttr1) & 0xFFFF) << shift;
        codesApart[word] |= bitsOf(codesIn(s0, w0, sameAttr0), codesIn(s1, w1, sameAttr1)) << shift;
    }
    // A blank is then a cell whose code has no bit but 32's and whose attribute no blink.
    const bool blanksFound = blanksAreSpaceAndNul_;
#else
    const bool blanksFound = false;
    for (int c = 0; c < kScreenColumns; ++c) {
        const ScreenCell w = cells[c];
        const auto word = static_cast<std::size_t>(c >> 6);
        const auto bit = std::uint64_t{1} << (c & 63);
        if (c == 0 || ((w.attr ^ cells[c - 1].attr) & visibleBits_) != 0) newAttrs[word] |= bit;
        if (w.ch >= 32 && w.ch < 127) plain[word] |= bit;
        if (!known) continue;
        const ScreenCell s = shown[c];
        if (((s.attr ^ w.attr) & visibleBits_) != 0) {
            apart[word] |= bit;
        } else if (s.ch != w.ch &&
                   !(sharedGlyphs_ == SharedGlyphs::spaceAndNul && ((s.ch | w.ch) & 0xDF) == 0)) {
            codesApart[word] |= bit;
        }
    }
#endif
    constexpr std::uint64_t kLastWord = (std::uint64_t{1} << (kScreenColumns - 64)) - 1;
    if (found) {
        look_.blank = ofRow.blank;
        look_.newAttr = ofRow.newAttr;
        look_.plainGlyph = ofRow.plainGlyph;
    } else {
        newAttrs[0] |= 1;
        if (!plainGlyphs_) plain = {};
        if (!blanksFound) {
            blanks = {};
            for (int c = 0; c < kScreenColumns; ++c)
                if (erasable(cells[c]))
                    blanks[static_cast<std::size_t>(c >> 6)] |= std::uint64_t{1} << (c & 63);
        }
        blanks[1] &= kLastWord;
        newAttrs[1] &= kLastWord;
        plain[1] &= kLastWord;
        look_.blank.bits = blanks;
        look_.newAttr.bits = newAttrs;
        look_.plainGlyph.bits = plain;
        ofRow = look_;
        lookedAt_[static_cast<std::size_t>(row - 1)] = presents_;
    }
    if (!known) {
        apart = {~std::uint64_t{0}, ~std::uint64_t{0}};
    } else {
        for (std::size_t word = 0; word < 2; ++word) {
            if (sharedGlyphs_ != SharedGlyphs::others) {
                apart[word] |= codesApart[word];
                continue;
            }
            // Where other codes share glyphs, each cell of other codes is looked up.
            for (std::uint64_t left = codesApart[word]; left != 0; left &= left - 1) {
                const auto c = static_cast<std::size_t>(std::countr_zero(left)) + 64 * word;
                if (glyphIds_[shown[c].ch] != glyphIds_[cells[c].ch]) apart[word] |= left & -left;
            }
        }
    }
    apart[1] &= kLastWord;
    look_.changed.bits = apart;
}

int ScreenRenderer::changedGlyphsEnd(int from, int to, bool inOneAttribute) const {
    if (from > to) return to + 1;
    // Column `from` and on: a cell not changed, a blank, or a new attribute ends it.
    const std::uint64_t attrs = inOneAttribute ? ~std::uint64_t{0} : 0;
    const std::array<std::uint64_t, 2> ends{
        ~look_.changed.bits[0] | look_.blank.bits[0] | (look_.newAttr.bits[0] & attrs),
        ~look_.changed.bits[1] | look_.blank.bits[1] | (look_.newAttr.bits[1] & attrs)};
    return RowDiff::nextOf(ends, from, to);
}

std::size_t ScreenRenderer::glyphBytes(const ScreenRow& wanted, int from, int to) const {
    if (look_.plainGlyph.nextClear(from, to) > to) return static_cast<std::size_t>(to - from + 1);
    std::size_t bytes = 0;
    for (int c = from; c <= to; ++c)
        bytes += glyphSlots_[wanted[c - 1].ch].size;
    return bytes;
}

// How many viewport cells need drawing if the terminal first scrolls by `scrolls` rows.
int ScreenRenderer::cellsToRedraw(const TextScreen& screen, int scrolls) const {
    int count = 0;
    for (int r = 1; r <= kViewportRows; ++r) {
        const int from = r + scrolls;
        if (from > kViewportRows || !shown_.known[from - 1]) {
            count += kScreenColumns;
            continue;
        }
        for (int c = 0; c < kScreenColumns; ++c)
            count += looksDifferent(shown_.rows[from - 1][c], screen.row(r)[c]) ? 1 : 0;
    }
    return count;
}

template <typename Part, typename First, typename Second, typename MayBeShorter>
std::string ScreenRenderer::shorterDraw(Part start, First first, Second second,
                                        MayBeShorter mayBeShorter) {
    Trial kept = first();
    if (!mayBeShorter(kept.cost())) return std::move(kept.bytes);
    const Part afterFirst = start.takenAgain(shown_);
    start.putBack(shown_);
    Trial other = second();
    if (other.cost() < kept.cost()) return std::move(other.bytes);
    afterFirst.putBack(shown_);
    return std::move(kept.bytes);
}

// The changed cells, either over what the terminal shows or over a display erased to the
// screen's commonest blank, whichever is shorter (over what it shows on a tie).
std::string ScreenRenderer::drawFrame(const TextScreen& screen) {
    const auto drawn = [&] {
        Trial trial;
        scrollIfCheaper(screen, trial.bytes);
        drawRows(screen, trial.bytes);
        return trial;
    };
    if (!fillsTerminal()) return drawn().bytes;
    std::optional<Blank> blank;
    const auto commonest = [&]() -> const Blank& {
        if (!blank) blank = commonBlank(screen);
        return *blank;
    };
    const auto cleared = [&] { return Trial{clearedFrame(screen, commonest().attr)}; };
    // With nothing known every cell is drawn anyway, and erasing first is the shorter then.
    const bool nothingKnown =
        std::none_of(shown_.known.begin(), shown_.known.end(), [](bool known) { return known; });
    if (nothingKnown) return commonest().attr == kNoBlank ? drawn().bytes : cleared().bytes;
    // Typing changes a few cells: such a diff is shorter than any erase, so the screen is
    // not even scanned for its blank.
    // The cleared frame takes a byte at least for each cell no erase shows: where those
    // alone rule it out, the blanks are not tallied by attribute.
    const auto mayBeShorter = [&](std::size_t cost) {
        return cost > kEraseDisplay.size() &&
               kEraseDisplay.size() + static_cast<std::size_t>(unerasableCells(screen)) < cost &&
               commonest().attr != kNoBlank && clearedFrameAtLeast(commonest()) < cost;
    };
    // A new screen, few of whose rows are shown already, mostly costs less over an erased
    // display: that is drawn first, and drawing over what is shown is skipped where even
    // its fewest bytes come to more. The shorter is kept, over what is shown on a tie.
    if (screen.scrollsSinceRender() == 0 && fewRowsShownAlready(screen) &&
        commonest().attr != kNoBlank) {
        const WholeFrame before{shown_};
        Trial erased = cleared();
        const WholeFrame afterErased = before.takenAgain(shown_);
        before.putBack(shown_);
        if (drawnAtLeast(screen, erased.cost()) <= erased.cost()) {
            Trial over = drawn();
            if (over.cost() <= erased.cost()) return std::move(over.bytes);
        }
        afterErased.putBack(shown_);
        return std::move(erased.bytes);
    }
    return shorterDraw(WholeFrame{shown_}, drawn, cleared, mayBeShorter);
}

void ScreenRenderer::scrollIfCheaper(const TextScreen& screen, std::string& out) {
    const int scrolls = screen.scrollsSinceRender();
    if (!fits() || scrolls <= 0 || scrolls >= kViewportRows) return;
    if (cellsToRedraw(screen, scrolls) >= cellsToRedraw(screen, 0)) return;
    for (int r = 1; r <= kViewportRows; ++r) {
        const int from = r + scrolls;
        shown_.known[r - 1] = from <= kViewportRows && shown_.known[from - 1];
        if (shown_.known[r - 1]) shown_.rows[r - 1] = shown_.rows[from - 1];
    }
    // The rows scrolled in are filled with the current background across the whole
    // terminal: beside the screen that must stay the default one.
    if (traits_.columns > kScreenColumns && shown_.pen.sgr != kDefaultSgr) {
        out += kResetAttributes;
        shown_.pen.sgr = kDefaultSgr;
    }
    out += csi(scrolls, 'S');
}

// The attribute of the most blank cells that an erase can show (kNoBlank when there are
// none), and how many cells no erase shows. The tally is kept from one frame to the next:
// only the rows that changed since are counted again, each taken out by what it had added.
ScreenRenderer::Blank ScreenRenderer::commonBlank(const TextScreen& screen) {
    for (int r = 1; r <= kScreenRows; ++r) {
        ScreenRow& tallied = blanks_.rows[r - 1];
        if (std::memcmp(tallied.data(), screen.row(r).data(), sizeof(ScreenRow)) == 0) continue;
        tally(r, -1);
        tallied = screen.row(r);
        tally(r, +1);
        // The cells no erase shows follow from the same count, where it was made at once.
        const RowBlanks& kept = blanks_.byRow[r - 1];
        if (kept.attrs == kMixedBlanks) continue;
        unerasable_.rows[r - 1] = tallied;
        int& cells = unerasable_.byRow[r - 1];
        unerasable_.cells -= cells;
        cells = kScreenColumns - kept.count[0] - kept.count[1];
        unerasable_.cells += cells;
    }
    const auto blanks = blanks_.counts.begin();
    const auto most = std::max_element(blanks, blanks_.counts.end());
    const int attr = *most == 0 ? kNoBlank : static_cast<int>(most - blanks);
    return {attr, unerasableCells(screen)};
}

// Counts the tallied row `r` in or out. A row whose blanks are in one or two attributes, as
// nearly all are, is counted at once and kept as those and their counts; any other cell by
// cell.
void ScreenRenderer::tally(int r, int sign) {
    const ScreenRow& row = blanks_.rows[r - 1];
    RowBlanks& kept = blanks_.byRow[r - 1];
    if (sign > 0) kept = rowBlanks(row);
    if (kept.attrs == kMixedBlanks) {
        for (const ScreenCell& cell : row)
            if (erasable(cell)) blanks_.counts[cell.attr] += sign;
        return;
    }
    for (int k = 0; k < kept.attrs; ++k)
        blanks_.counts[kept.attr[k]] += sign * kept.count[k];
}

// How many cells of the screen no erase shows, kept from one frame to the next as the tally.
int ScreenRenderer::unerasableCells(const TextScreen& screen) {
    for (int r = 1; r <= kScreenRows; ++r) {
        ScreenRow& counted = unerasable_.rows[r - 1];
        if (std::memcmp(counted.data(), screen.row(r).data(), sizeof(ScreenRow)) == 0) continue;
        counted = screen.row(r);
        int& cells = unerasable_.byRow[r - 1];
        unerasable_.cells -= cells;
        cells = kScreenColumns - blanksIn(counted);
        unerasable_.cells += cells;
    }
    return unerasable_.cells;
}

// Four cells at a time are looked at where the blank glyphs are those of codes 0 and 32
// alone: a cell is then such a blank when its code has no bit but 32's and its attribute no
// blink.
constexpr std::uint64_t kNotBlank = inEveryCell(0x80DF);

// How many of a row's cells an erase shows.
int ScreenRenderer::blanksIn(const ScreenRow& row) const {
#if defined(__SSE2__)
    if (blanksAreSpaceAndNul_) {
        // Sixteen cells at a time, a bit for each blank.
        const __m128i notErasable = _mm_set1_epi16(static_cast<short>(0x80DF));
        const __m128i zero = _mm_setzero_si128();
        int blanks = 0;
        for (std::size_t c = 0; c < kScreenColumns; c += 16) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + c));
            const __m128i high =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + c + 8));
            blanks += bitsSet(static_cast<unsigned>(_mm_movemask_epi8(
                _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(low, notErasable), zero),
                                _mm_cmpeq_epi16(_mm_and_si128(high, notErasable), zero)))));
        }
        return blanks;
    }
#endif
    if (kCellsInWords && blanksAreSpaceAndNul_) {
        int blanks = 0;
        for (std::size_t c = 0; c < kScreenColumns; c += 4)
            blanks += cellsWithHighBit(~anyBitOfCell(fourCells(row.data() + c) & kNotBlank) &
                                       kCellHighBit);
        return blanks;
    }
    return static_cast<int>(std::count_if(row.begin(), row.end(),
                                          [&](const ScreenCell& cell) { return erasable(cell); }));
}

// A row's blanks that an erase shows, by attribute where they have at most two.
ScreenRenderer::RowBlanks ScreenRenderer::rowBlanks(const ScreenRow& row) const {
    RowBlanks found;
#if defined(__SSE2__)
    if (blanksAreSpaceAndNul_) {
        std::array<std::uint64_t, 2> left = cellsWhere(row.data(), 0x80DF, 0);  // the blanks
        for (int k = 0; (left[0] | left[1]) != 0; ++k) {
            if (k == 2) return {kMixedBlanks};
            const int first =
                left[0] != 0 ? std::countr_zero(left[0]) : 64 + std::countr_zero(left[1]);
            const std::uint8_t attr = row[static_cast<std::size_t>(first)].attr;
            const std::array<std::uint64_t, 2> same =
                cellsWhere(row.data(), 0xFF00, static_cast<std::uint16_t>(attr << 8));
            found.attr[k] = attr;
            found.count[k] = bitsSet(left[0] & same[0]) + bitsSet(left[1] & same[1]);
            found.attrs = k + 1;
            left = {left[0] & ~same[0], left[1] & ~same[1]};
        }
        return found;
    }
#endif
    if (kCellsInWords && blanksAreSpaceAndNul_) {
        constexpr std::uint64_t kAttributes = inEveryCell(0xFF00);
        std::array<std::uint64_t, 2> attrs{};  // each in every cell's place
        for (std::size_t c = 0; c < kScreenColumns; c += 4) {
            const std::uint64_t cells = fourCells(row.data() + c);
            std::uint64_t left = ~anyBitOfCell(cells & kNotBlank) & kCellHighBit;  // the blanks
            for (int k = 0; left != 0; ++k) {
                if (k == 2) return {kMixedBlanks};
                if (k == found.attrs) {
                    attrs[k] = inEveryCell(
                        static_cast<std::uint16_t>((cells >> (16 * firstCellOf(left))) & 0xFF00));
                    found.attr[k] = static_cast<std::uint8_t>(attrs[k] >> 8);
                    ++found.attrs;
                }
                const std::uint64_t other = anyBitOfCell((cells ^ attrs[k]) & kAttributes) & left;
                found.count[k] += cellsWithHighBit(left & ~other);
                left = other;
            }
        }
        return found;
    }
    for (const ScreenCell& cell : row) {
        if (!erasable(cell)) continue;
        int k = 0;
        while (k < found.attrs && found.attr[k] != cell.attr)
            ++k;
        if (k == 2) return {kMixedBlanks};
        if (k == found.attrs) found.attr[found.attrs++] = cell.attr;
        ++found.count[k];
    }
    return found;
}

// The fewest bytes drawing the screen over what the terminal shows can take (no scroll
// pending), following drawRows, counted until they pass `limit`: the glyphs of the changed cells
// that no erase shows; for each run of blanks with k changed cells, k written or an erase of at
// least 3; an attribute change wherever two of these in drawing order differ in attribute (changes
// along a path never cost less than the change straight to its end); and a move before
// each after the first that cannot start where the last left the cursor: one byte on the
// same row, two to another (CR LF at the least).
std::size_t ScreenRenderer::drawnAtLeast(const TextScreen& screen, std::size_t limit) const {
    std::size_t bytes = 0;
    int sgr = shown_.pen.sgr;
    int lastRow = 0;        // of the last thing drawn; 0 before the first
    bool adjacent = false;  // the next cell may be drawn without a move
    const auto attribute = [&](std::uint8_t attr) {
        const int visible = visibleAttribute(attr, traits_.colours);
        if (visible != sgr) bytes += attributeChange(sgr, attr).size();
        sgr = visible;
    };
    const auto arrive = [&](int row) {
        if (lastRow != 0 && (row != lastRow || !adjacent)) bytes += row != lastRow ? 2 : 1;
        lastRow = row;
    };
    const auto span = [&](const ScreenRow& wanted, int row, int from, int to) {
        adjacent = false;
        const RowLook& look = look_;
        // Where a run of changed glyphs in one attribute ends, and a run of blanks.
        std::array<std::uint64_t, 2> glyphsEnd{};
        std::array<std::uint64_t, 2> blanksEnd{};
        std::uint64_t notPlain = 0;
        for (std::size_t w = 0; w < 2; ++w) {
            const std::uint64_t glyphs = look.changed.bits[w] & ~look.blank.bits[w];
            glyphsEnd[w] = ~glyphs | look.newAttr.bits[w];
            blanksEnd[w] = ~look.blank.bits[w] | look.newAttr.bits[w];
            notPlain |= glyphs & ~look.plainGlyph.bits[w];
        }
        for (int c = from; c <= to;) {
            const int changed = look.changed.next(c, to);
            if (changed > c) adjacent = false;
            c = changed;
            if (c > to) break;
            arrive(row);
            const std::uint8_t attr = wanted[c - 1].attr;
            attribute(attr);
            if (!look.blank.test(c)) {
                // The changed glyphs that follow in the same attribute, counted in one go.
                const int end = RowDiff::nextOf(glyphsEnd, c + 1, to);
                bytes += notPlain == 0 ? static_cast<std::size_t>(end - c)
                                       : glyphBytes(wanted, c, end - 1);
                c = end;
                adjacent = true;
                continue;
            }
            // The blank run drawBlankRun takes from here, counted in one pass.
            const int end = RowDiff::nextOf(blanksEnd, c + 1, to) - 1;
            const int blanks = 1 + look.changed.count(c + 1, end);
            adjacent = end == c || look.changed.test(end);
            bytes += static_cast<std::size_t>(std::min(blanks, 3));
            c = end + 1;
        }
    };
    const CursorPos cursor = shownCursor(screen.getCursor());
    for (int r = 1; r <= drawnRows() && bytes <= limit; ++r) {
        if (r == cursor.row || unchanged(screen.row(r), r)) continue;
        lookAt(screen.row(r), r);
        span(screen.row(r), r, 1, drawnColumns());
    }
    if (bytes <= limit && cursor.row <= drawnRows() &&
        !unchanged(screen.row(cursor.row), cursor.row)) {
        lookAt(screen.row(cursor.row), cursor.row);
        const int split = std::min(cursor.column, drawnColumns() + 1);
        span(screen.row(cursor.row), cursor.row, split, drawnColumns());
        span(screen.row(cursor.row), cursor.row, 1, split - 1);
    }
    return bytes;
}

// Whether at most a quarter of the drawn rows are shown already as the screen has them.
bool ScreenRenderer::fewRowsShownAlready(const TextScreen& screen) const {
    int rows = 0;
    for (int r = 1; r <= drawnRows() && rows <= kScreenRows / 4; ++r)
        rows += unchanged(screen.row(r), r) ? 1 : 0;
    return rows <= kScreenRows / 4;
}

// The fewest bytes a cleared frame can take: its colour, the erase, and at least one byte
// for every cell that is not a blank.
std::size_t ScreenRenderer::clearedFrameAtLeast(const Blank& blank) const {
    const auto attr = static_cast<std::uint8_t>(blank.attr);
    const std::size_t colour = visibleAttribute(attr, traits_.colours) == shown_.pen.sgr
                                   ? 0
                                   : attributeChange(shown_.pen.sgr, attr).size();
    return colour + kEraseDisplay.size() + static_cast<std::size_t>(blank.unerasableCells);
}

// The display erased in `attr`, then the cells that differ from that.
std::string ScreenRenderer::clearedFrame(const TextScreen& screen, int attr) {
    const auto attribute = static_cast<std::uint8_t>(attr);
    std::string out;
    out.reserve(kTrialBytes);
    setAttribute(attribute, out);
    out += kEraseDisplay;
    shown_.rows[0].fill(ScreenCell{' ', attribute});
    std::fill(shown_.rows.begin() + 1, shown_.rows.end(), shown_.rows[0]);
    shown_.known.fill(true);
    drawRows(screen, out);
    return out;
}

// The cursor's row last, its part right of the cursor first: the frame then ends where the
// next character is typed, mostly in that character's attribute.
void ScreenRenderer::drawRows(const TextScreen& screen, std::string& out) {
    const CursorPos cursor = shownCursor(screen.getCursor());
    for (int r = 1; r <= drawnRows(); ++r) {
        if (r == cursor.row || unchanged(screen.row(r), r)) continue;
        lookAt(screen.row(r), r);
        drawSpan(screen.row(r), r, 1, drawnColumns(), out);
        shown_.known[r - 1] = true;
    }
    if (cursor.row > drawnRows() || unchanged(screen.row(cursor.row), cursor.row)) return;
    lookAt(screen.row(cursor.row), cursor.row);
    const int split = std::min(cursor.column, drawnColumns() + 1);
    drawSpan(screen.row(cursor.row), cursor.row, split, drawnColumns(), out);
    drawSpan(screen.row(cursor.row), cursor.row, 1, split - 1, out);
    shown_.known[cursor.row - 1] = true;
}

// Most rows of most frames are shown already, byte for byte: one compare passes them.
bool ScreenRenderer::unchanged(const ScreenRow& wanted, int row) const {
    static_assert(std::has_unique_object_representations_v<ScreenRow>);
    return shown_.known[row - 1] &&
           std::memcmp(wanted.data(), shown_.rows[row - 1].data(), sizeof(ScreenRow)) == 0;
}

void ScreenRenderer::drawSpan(const ScreenRow& wanted, int row, int from, int to,
                              std::string& out) {
    for (int c = from; c <= to; ++c) {
        c = nextDifference(wanted, row, c, to);
        if (c > to) break;
        if (erasable(wanted[c - 1])) {
            c = drawBlankRun(wanted, row, c, to, out);
            continue;
        }
        moveTo({row, c}, out, &wanted);
        c = writeStretch(wanted, row, c, to, out);
    }
}

// The changed cells from `from` on that no erase shows, written one after the other from
// where the cursor stands; returns the last column written.
int ScreenRenderer::writeStretch(const ScreenRow& wanted, int row, int from, int to,
                                 std::string& out) {
    if (!glyphsInSlots_) return writeStretchCellByCell(wanted, row, from, to, out);
    // Glyphs gather here between attribute changes, each copied whole from its slot.
    Gathered gathered;
    char* next = gathered.data();
    const std::uint8_t visible = visibleBits_;
    const bool blankWrittenAsItStands = glyphSlots_[' '].size <= kEraseLineEnd.size();
    int at = from;  // the next cell to write
    for (;;) {
        // The cell at `at` and the changed cells no erase shows that follow it.
        int end = std::max(changedGlyphsEnd(at + 1, to, false), at + 1);
        // Words in the pen's attribute with gaps of at most two cells between them, as the
        // steps below would write them, in one copy: up to the last such word, left to them.
        // Only where a changed cell follows within two, as the next word would.
        if (end < to && look_.changed.next(end, end + 2) <= std::min(end + 2, to)) {
            const int word = lastWordInPen(wanted, at, to);
            if (word > at) {
                const ScreenCell* const last = wanted.data() + (word - 1);
                for (const ScreenCell* cell = wanted.data() + (at - 1); cell != last; ++cell)
                    *next++ = static_cast<char>(cell->ch);
                at = word;
                end = std::max(changedGlyphsEnd(at + 1, to, false), at + 1);
            }
        }
        next = gatherChanged(gathered, next, wanted, at, end - 1, out);
        at = end;
        if (at > to) break;
        const ScreenCell following = wanted[at - 1];
        if (differs(wanted, row, at)) {
            // A changed blank, or a cell in a new attribute.
            if (!erasable(following)) continue;
            // A lone blank that drawBlankRun would write where the cursor stands goes along:
            // mostly the blank before a word, the run ending with it.
            if (!blankWrittenAsItStands || (following.attr & visible) != shown_.pen.sgr) break;
            if (at == to) continue;
            const ScreenCell after = wanted[at];
            if (!erasable(after) || ((after.attr ^ following.attr) & visible) != 0) continue;
            if (loneBlankWrittenAsItStands(wanted, row, at, to)) continue;
            break;
        }
        // Cells shown already before the next change: the move there would write them again
        // where that is shorter (always, for a blank between two words).
        const std::size_t gap = gapRewrittenSize(wanted, row, at, to);
        if (gap == 0) break;
        next = gatherSame(next, wanted.data() + (at - 1), gap);
        at += static_cast<int>(gap);
    }
    std::copy(wanted.begin() + (from - 1), wanted.begin() + (at - 1),
              shown_.rows[row - 1].begin() + (from - 1));
    shownAsWanted(row, from, at - 1);
    out.append(gathered.data(), static_cast<std::size_t>(next - gathered.data()));
    // Autowrap is off: in the terminal's last column the cursor stays put.
    shown_.pen.at = CursorPos{row, std::min(at, traits_.columns)};
    return at - 1;
}

char* ScreenRenderer::gatherChanged(Gathered& gathered, char* next, const ScreenRow& wanted,
                                    int from, int to, std::string& out) {
    const GlyphSlot* const slots = glyphSlots_.data();
    // Mostly a word: one attribute, plain glyphs.
    const std::array<std::uint64_t, 2> mixed{look_.newAttr.bits[0] | ~look_.plainGlyph.bits[0],
                                             look_.newAttr.bits[1] | ~look_.plainGlyph.bits[1]};
    if (look_.plainGlyph.test(from) && RowDiff::nextOf(mixed, from + 1, to) > to) {
        const std::uint8_t attr = wanted[from - 1].attr;
        if ((attr & visibleBits_) != shown_.pen.sgr)
            next = changeGatheredAttribute(gathered, next, attr, out);
        const ScreenCell* cell = wanted.data() + (from - 1);
        const ScreenCell* const end = wanted.data() + to;
#if defined(__SSE2__)
        // Sixteen codes packed into bytes at a time, read from the row and written into the
        // gathered glyphs even past the word's end where both have room: the next glyphs
        // written go over those.
        const ScreenCell* const rowEnd = wanted.data() + kScreenColumns;
        const __m128i codeBits = _mm_set1_epi16(0x00FF);
        while (cell < end && rowEnd - cell >= 16 &&
               gathered.data() + gathered.size() - next >= 16) {
            const __m128i low =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cell)), codeBits);
            const __m128i high = _mm_and_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + 8)), codeBits);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(next), _mm_packus_epi16(low, high));
            const std::ptrdiff_t taken = std::min<std::ptrdiff_t>(16, end - cell);
            next += taken;
            cell += taken;
        }
#endif
        for (; cell != end; ++cell)
            *next++ = static_cast<char>(cell->ch);
        return next;
    }
    for (int c = from; c <= to;) {
        // One attribute from `c` to `last`.
        const int last = look_.newAttr.next(c + 1, to) - 1;
        const std::uint8_t attr = wanted[c - 1].attr;
        if ((attr & visibleBits_) != shown_.pen.sgr)
            next = changeGatheredAttribute(gathered, next, attr, out);
        const ScreenCell* cell = wanted.data() + (c - 1);
        const ScreenCell* const end = wanted.data() + last;
        if (look_.plainGlyph.nextClear(c, last) > last) {
            for (; cell != end; ++cell)
                *next++ = static_cast<char>(cell->ch);
        } else {
            for (; cell != end; ++cell) {
                std::memcpy(next, slots[cell->ch].bytes.data(), GlyphSlot::kBytes);
                next += slots[cell->ch].size;
            }
        }
        c = last + 1;
    }
    return next;
}

// What is gathered goes out, then the change to `attr`; where to gather next.
char* ScreenRenderer::changeGatheredAttribute(Gathered& gathered, char* next, std::uint8_t attr,
                                              std::string& out) {
    out.append(gathered.data(), static_cast<std::size_t>(next - gathered.data()));
    changeAttribute(attr, out);
    return gathered.data();
}

// The glyphs of `count` cells, gathered; where to gather next.
char* ScreenRenderer::gatherSame(char* next, const ScreenCell* cells, std::size_t count) const {
    for (std::size_t k = 0; k < count; ++k) {
        const GlyphSlot& slot = glyphSlots_[cells[k].ch];
        std::memcpy(next, slot.bytes.data(), GlyphSlot::kBytes);
        next += slot.size;
    }
    return next;
}

// How far writeStretch's steps from the plain glyph at `from` write every cell as it
// stands, in the pen's attribute: over plain glyphs alone in that attribute, gaps of shown
// cells at most two long each before a changed cell no erase shows (gapRewrittenSize writes
// them again), changed blanks each between a changed cell and one no erase shows (written as
// they stand). Returns the last column up to `to` where such a step starts, after a gap or at
// a changed blank; `from` where there is none.
int ScreenRenderer::lastWordInPen(const ScreenRow& wanted, int from, int to) const {
    if (from >= to || !look_.plainGlyph.test(from) ||
        (wanted[from - 1].attr & visibleBits_) != shown_.pen.sgr)
        return from;
    const auto& changed = look_.changed.bits;
    const auto& blank = look_.blank.bits;
    const bool blankWrittenAsItStands = glyphSlots_[' '].size <= kEraseLineEnd.size();
    // Bit c - 1 of the cell before column c, and of the cells after it.
    const std::array<std::uint64_t, 2> changedBefore{changed[0] << 1,
                                                     (changed[1] << 1) | (changed[0] >> 63)};
    const std::array<std::uint64_t, 2> blankNext{(blank[0] >> 1) | (blank[1] << 63), blank[1] >> 1};
    const std::array<std::uint64_t, 2> same{~changed[0], ~changed[1]};
    const std::array<std::uint64_t, 2> sameNext{(same[0] >> 1) | (same[1] << 63), same[1] >> 1};
    const std::array<std::uint64_t, 2> sameAfterNext{(same[0] >> 2) | (same[1] << 62),
                                                     same[1] >> 2};
    RowDiff stops;
    RowDiff afterGap;
    RowDiff blanks;
    for (std::size_t w = 0; w < 2; ++w) {
        const std::uint64_t changedBlanks = changed[w] & blank[w];
        const std::uint64_t alongBlanks =
            blankWrittenAsItStands ? changedBlanks & ~blankNext[w] & changedBefore[w] : 0;
        stops.bits[w] = ~look_.plainGlyph.bits[w] | look_.newAttr.bits[w] |
                        (changedBlanks & ~alongBlanks) | (same[w] & sameNext[w] & sameAfterNext[w]);
        afterGap.bits[w] = changed[w] & ~blank[w] & ~changedBefore[w];
        blanks.bits[w] = alongBlanks;
    }
    // A step after a gap may start at the first stop, a blank only before it.
    const int stop = stops.next(from + 1, to);
    return std::max(afterGap.last(from + 1, std::min(stop, to)), blanks.last(from + 1, stop - 1));
}

// How many cells from `from` on, shown already in the pen's attribute, the move from `from`
// to the changed cell after them would write again: 0 unless that cell is one drawSpan
// writes in a stretch and the cells' glyphs come to at most two bytes, fewer than any move
// to the right takes (three at the least), so travel() would write them too.
std::size_t ScreenRenderer::gapRewrittenSize(const ScreenRow& wanted, int row, int from,
                                             int to) const {
    constexpr std::size_t kFewestMoveBytes = 3;
    std::size_t bytes = 0;
    int c = from;
    for (; c <= to && !differs(wanted, row, c); ++c) {
        const ScreenCell& cell = wanted[c - 1];
        bytes += glyphSlots_[cell.ch].size;
        if (bytes >= kFewestMoveBytes || (cell.attr & visibleBits_) != shown_.pen.sgr) return 0;
    }
    if (c > to || erasable(wanted[c - 1])) return 0;
    return static_cast<std::size_t>(c - from);
}

// The same for glyphs too long for a slot.
int ScreenRenderer::writeStretchCellByCell(const ScreenRow& wanted, int row, int from, int to,
                                           std::string& out) {
    int end = from;
    do {
        setAttribute(wanted[end - 1].attr, out);
        appendGlyph(wanted[end - 1].ch, out);
        ++end;
    } while (end <= to && differs(wanted, row, end) && !erasable(wanted[end - 1]));
    std::copy(wanted.begin() + (from - 1), wanted.begin() + (end - 1),
              shown_.rows[row - 1].begin() + (from - 1));
    shownAsWanted(row, from, end - 1);
    shown_.pen.at = CursorPos{row, std::min(end, traits_.columns)};
    return end - 1;
}

// Blanks from `from` on, as written blanks or as an erase (EL when they reach the edge of
// the terminal, ECH otherwise), whichever is shorter, writing on a tie. Returns the last
// column handled.
int ScreenRenderer::drawBlankRun(const ScreenRow& wanted, int row, int from, int to,
                                 std::string& out) {
    const int last = blankRunLast(wanted, row, from, to);
    const bool toEdge = last == drawnColumns() && traits_.columns <= kScreenColumns;
    const ScreenCell& first = wanted[from - 1];
    if (last == from && shown_.pen.at == CursorPos{row, from} && writtenAsItStands(first)) {
        writeCell(row, from, first, out);
        return last;
    }
    // Both ways begin alike, with the move to `from` (a changed blank) and the run's attribute.
    // Writing then takes each changed blank and the way past each gap of blanks shown already
    // (written again where that is shorter than the move, as travel() chooses); erasing takes
    // its sequence and, later, the move from the run's start to where writing would leave the
    // cursor. Every blank of the run has the same glyph.
    const std::size_t blank = glyphs_[first.ch].size();
    std::size_t erasing = toEdge ? kEraseLineEnd.size() : csiSize(last - from + 1);
    if (!toEdge) erasing += cursorMotionSize(CursorPos{row, from}, {row, last + 1}, scrollBottom());
    // Counted only until it comes to more than erasing.
    std::size_t writing = 0;
    for (int c = from, previous = 0; c <= last && writing <= erasing; ++c) {
        c = nextDifference(wanted, row, c, last);
        if (c > last) break;
        if (previous != 0 && c > previous + 1) {
            const std::size_t motion =
                cursorMotionSize(CursorPos{row, previous + 1}, {row, c}, scrollBottom());
            const std::size_t again = static_cast<std::size_t>(c - previous - 1) * blank;
            writing += again < motion ? again : motion;
        }
        writing += blank;
        previous = c;
    }
    if (erasing < writing) {
        moveTo({row, from}, out, &wanted);
        setAttribute(first.attr, out);
        if (toEdge) {
            out += kEraseLineEnd;
        } else {
            appendCsi(out, last - from + 1, 'X');
        }
    } else {
        for (int c = from; c <= last; ++c) {
            c = nextDifference(wanted, row, c, last);
            if (c > last) break;
            moveTo({row, c}, out, &wanted);
            writeCell(row, c, wanted[c - 1], out);
        }
    }
    std::copy(wanted.begin() + (from - 1), wanted.begin() + last,
              shown_.rows[row - 1].begin() + (from - 1));
    shownAsWanted(row, from, last);
    return last;
}

// The last column of the blank run from `from` that drawing must reach: the run to the edge
// of the terminal whole (an erase takes it all), otherwise up to its last changed cell.
int ScreenRenderer::blankRunLast(const ScreenRow& wanted, int /*row*/, int from, int to) const {
    int last = blankRunEnd(wanted, from, to);
    const bool toEdge = last == drawnColumns() && traits_.columns <= kScreenColumns;
    if (toEdge) return last;
    return std::max(look_.changed.last(from + 1, last), from);
}

// Whether drawBlankRun would take the blank at `at` alone and write it where the cursor
// stands: most often the space before a word, which needs no look along the row.
bool ScreenRenderer::loneBlankWrittenAsItStands(const ScreenRow& wanted, int row, int at,
                                                int to) const {
    const ScreenCell& blank = wanted[at - 1];
    if (!writtenAsItStands(blank)) return false;
    if (at == to) return true;
    const ScreenCell& next = wanted[at];
    const bool runGoesOn = erasable(next) && visibleAttribute(next.attr, traits_.colours) ==
                                                 visibleAttribute(blank.attr, traits_.colours);
    if (!runGoesOn) return true;
    if (differs(wanted, row, at + 1)) return false;
    return blankRunLast(wanted, row, at, to) == at;
}

// Most runs are the one space between two words: written where the cursor stands in its
// colour, it costs no more than any erase, so writing it is the choice.
bool ScreenRenderer::writtenAsItStands(const ScreenCell& blank) const {
    return visibleAttribute(blank.attr, traits_.colours) == shown_.pen.sgr &&
           glyphSlots_[blank.ch].size <= kEraseLineEnd.size();
}

// The last column, up to `to`, of the blanks in one attribute that start at `from`.
int ScreenRenderer::blankRunEnd(const ScreenRow& /*wanted*/, int from, int to) const {
    if (from >= to) return from;
    std::array<std::uint64_t, 2> ends{};
    for (std::size_t w = 0; w < 2; ++w)
        ends[w] = ~look_.blank.bits[w] | look_.newAttr.bits[w];
    return RowDiff::nextOf(ends, from + 1, to) - 1;
}

void ScreenRenderer::writeCell(int row, int column, const ScreenCell& cell, std::string& out) {
    setAttribute(cell.attr, out);
    appendGlyph(cell.ch, out);
    shown_.rows[row - 1][column - 1] = cell;
    shownAsWanted(row, column, column);
    // Autowrap is off: in the terminal's last column the cursor stays put.
    shown_.pen.at = CursorPos{row, std::min(column + 1, traits_.columns)};
}

void ScreenRenderer::changeAttribute(std::uint8_t attr, std::string& out) {
    out += attributeChange(shown_.pen.sgr, attr);
    shown_.pen.sgr = visibleAttribute(attr, traits_.colours);
}

// A screen uses a handful of attributes: the changes between them are made once and kept.
const std::string& ScreenRenderer::attributeChange(int from, std::uint8_t attr) const {
    const int key = (from + 1) << 8 | attr;
    const auto slot = (static_cast<std::uint32_t>(key) * 0x9E3779B1u) >> 26;  // 64 slots
    static_assert(std::tuple_size_v<decltype(sgrCache_)> == 64);
    SgrEntry& entry = sgrCache_[slot];
    if (entry.key != key) entry = {key, sgrChange(from, attr, traits_.colours)};
    return entry.bytes;
}

void ScreenRenderer::writeNotice(std::string& out) {
    const std::string_view notice(kTooSmallNotice);
    const int length = std::min(static_cast<int>(notice.size()), traits_.columns);
    moveTo({traits_.rows, 1}, out);
    out += notice.substr(0, static_cast<std::size_t>(length));
    shown_.pen.at.reset();
}

// The shortest move; along a row, over cells already right in the current attribute,
// writing them again may be shorter still.
void ScreenRenderer::travel(CursorPos to, std::string& out, const ScreenRow* wanted) {
    const std::optional<CursorPos> at = shown_.pen.at;
    shown_.pen.at = to;
    if (wanted && at && at->row == to.row && at->column < to.column) {
        const std::size_t motion = cursorMotionSize(at, to, scrollBottom());
        if (rewriteSize(*wanted, *at, to, motion) < motion) {
            for (int c = at->column; c < to.column; ++c)
                appendGlyph((*wanted)[c - 1].ch, out);
            return;
        }
    }
    appendCursorMotion(out, at, to, scrollBottom());
}

// The bytes of the cells from `at` to just before `to` written again, counted up to
// `limit`; SIZE_MAX when one of them must change or is in another attribute.
std::size_t ScreenRenderer::rewriteSize(const ScreenRow& wanted, CursorPos at, CursorPos to,
                                        std::size_t limit) const {
    std::size_t size = 0;
    for (int c = at.column; c < to.column && size < limit; ++c) {
        const ScreenCell& cell = wanted[c - 1];
        if (differs(wanted, to.row, c) ||
            visibleAttribute(cell.attr, traits_.colours) != shown_.pen.sgr)
            return SIZE_MAX;
        size += glyphs_[cell.ch].size();
    }
    return size;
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
