#include "terminal/transcript_display.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fault/stream_failure.h"

namespace veldran {

TranscriptDisplay::TranscriptDisplay(int fd)
    : held_(std::make_unique<HeldOutput>(fd)),
      lineGlyphs_(lineGlyphsOf(makeGlyphTable(true, "UTF-8"))) {}

TranscriptDisplay::TranscriptDisplay(Sink sink)
    : sink_(std::move(sink)), lineGlyphs_(lineGlyphsOf(makeGlyphTable(true, "UTF-8"))) {}

void TranscriptDisplay::present(TextScreen& screen, CursorShape) {
    flush();
    screen.markRendered();
}

void TranscriptDisplay::restore(TextScreen& screen) {
    if (restored_) return;
    restored_ = true;
    putRow(screen.row(screen.getCursor().row), false);
    flush();
}

void TranscriptDisplay::rowLeft(const ScreenRow& row) {
    putRow(row, true);
}

void TranscriptDisplay::beforeClear(const ScreenRow& cursorRow) {
    putRow(cursorRow, false);
    // The form feed waits for the next row, so the transcript never ends with one.
    if (pageHasRows_) pageBreakDue_ = true;
    pageHasRows_ = false;
}

void TranscriptDisplay::putRow(const ScreenRow& row, bool evenEmpty) {
    if (failed_) return;  // nothing is written after a failure
    char* out = line_.data();
    if (!sink_) {
        out = held_->room(kMostLineBytes);
        if (out == nullptr) {
            flush();
            out = held_->room(kMostLineBytes);  // a line is far smaller than a block
        }
    }
    const std::size_t breakBytes = pageBreakDue_ ? kPageBreak.size() : 0;
    const std::size_t length = makeLine(row, out + breakBytes);
    if (length == 0 && !evenEmpty) return;
    std::copy_n(kPageBreak.begin(), breakBytes, out);
    out[breakBytes + length] = '\n';
    pageBreakDue_ = false;
    pageHasRows_ = true;
    const std::size_t bytes = breakBytes + length + 1;
    if (sink_) {
        sink_(std::string_view(out, bytes));
    } else {
        held_->add(bytes);
    }
}

#if defined(__SSE2__)
// Sixteen cells at a time: their codes packed out of the cells, checked for plain ones and
// compared with a space, in the SSE2 every x86-64 processor has.
std::size_t TranscriptDisplay::plainLine(const ScreenRow& row, char* out) {
    static_assert(sizeof(ScreenCell) == 2 && kScreenColumns == 5 * 16);
    const __m128i codeBytes = _mm_set1_epi16(0x00FF);
    // Shifted so that the plain codes are the lowest signed bytes: one compare tells them.
    const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - kFirstPlain));
    const __m128i pastPlain = _mm_set1_epi8(static_cast<char>(-128 + kPlainCodes));
    const __m128i spaces = _mm_set1_epi8(' ');
    const auto* cells = reinterpret_cast<const __m128i*>(row.data());
    __m128i plain = _mm_set1_epi8(-1);
    std::uint64_t blanks = 0;  // a bit for each of the first 64 cells that holds a space
    unsigned lastBlanks = 0;   // and for the last 16
    for (int chunk = 0; chunk < 5; ++chunk) {
        const __m128i first = _mm_and_si128(_mm_loadu_si128(cells + 2 * chunk), codeBytes);
        const __m128i second = _mm_and_si128(_mm_loadu_si128(cells + 2 * chunk + 1), codeBytes);
        const __m128i codes = _mm_packus_epi16(first, second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * chunk), codes);
        plain = _mm_and_si128(plain, _mm_cmplt_epi8(_mm_add_epi8(codes, shift), pastPlain));
        const auto spaceBits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(codes, spaces)));
        if (chunk < 4) {
            blanks |= std::uint64_t{spaceBits} << (16 * chunk);
        } else {
            lastBlanks = spaceBits;
        }
    }
    if (_mm_movemask_epi8(plain) != 0xFFFF) return kNotPlain;
    const unsigned lastShown = ~lastBlanks & 0xFFFF;
    if (lastShown != 0) return 64 + 32 - static_cast<std::size_t>(__builtin_clz(lastShown));
    const std::uint64_t shown = ~blanks;
    return shown != 0 ? 64 - static_cast<std::size_t>(__builtin_clzll(shown)) : 0;
}
#else
std::size_t TranscriptDisplay::plainLine(const ScreenRow& row, char* out) {
    // In one pass without a branch, in a buffer of its own that no other pointer reaches
    // (so it goes many cells at a time), the trailing spaces then found eight at a time.
    std::array<char, kScreenColumns> codes;
    std::uint8_t outside = 0;  // any code outside the plain ones
    for (std::size_t i = 0; i < kScreenColumns; ++i) {
        const std::uint8_t code = row[i].ch;
        codes[i] = static_cast<char>(code);
        outside |=
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(code - kFirstPlain) >= kPlainCodes);
    }
    if (outside != 0) return kNotPlain;
    constexpr std::uint64_t kEightSpaces = 0x2020202020202020u;
    static_assert(kScreenColumns % 8 == 0);
    std::size_t length = kScreenColumns;
    for (; length >= 8; length -= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, codes.data() + length - 8, sizeof eight);
        if (eight != kEightSpaces) break;
    }
    while (length > 0 && codes[length - 1] == ' ')
        --length;
    std::memcpy(out, codes.data(), length);
    return length;
}
#endif

std::size_t TranscriptDisplay::makeLine(const ScreenRow& row, char* const out) const {
    // Most rows are plain ASCII text, whose codes are their own UTF-8: those are gathered
    // straight into the line many cells at a time, the trailing spaces found from the same
    // pass.
    if (const std::size_t length = plainLine(row, out); length != kNotPlain) return length;
    // Anything else glyph by glyph, the trailing blanks left out first.
    auto end = row.end();
    while (end != row.begin() && lineGlyphs_[std::prev(end)->ch].blank)
        --end;
    char* next = out;
    for (auto cell = row.begin(); cell != end; ++cell) {
        const LineGlyph& glyph = lineGlyphs_[cell->ch];
        std::memcpy(next, glyph.bytes.data(), LineGlyph::kMost);
        next += glyph.size;
    }
    return static_cast<std::size_t>(next - out);
}

// Every glyph of code page 437 in UTF-8 is one to three bytes.
std::array<TranscriptDisplay::LineGlyph, 256> TranscriptDisplay::lineGlyphsOf(
    const GlyphTable& glyphs) {
    std::array<LineGlyph, 256> table{};
    for (std::size_t ch = 0; ch < table.size(); ++ch) {
        const std::string& glyph = glyphs[ch];
        table[ch].size = static_cast<std::uint8_t>(std::min(glyph.size(), LineGlyph::kMost));
        std::copy_n(glyph.begin(), table[ch].size, table[ch].bytes.begin());
        table[ch].blank = glyph == " ";
    }
    return table;
}

void TranscriptDisplay::flush() {
    if (failed_ || held_ == nullptr || held_->flush()) return;
    failed_ = true;
    throw StreamFailure{StreamFailure::Direction::write, errno};
}

}  // namespace veldran
