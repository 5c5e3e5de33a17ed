#include "station/parser_shield.h"

#include <array>

namespace veldran {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The characters whose blank test lands on no case of the parser's table: its buckets 0, 11
// and 63 of 1018 code points from U+00A0, less U+00A0, U+3000 and U+FEFF, which it answers
// before the table.
constexpr std::array<Range, 4> kMistested{{
    {0x00A1, 0x0499},
    {0x2C5E, 0x2FFF},
    {0x3001, 0x3057},
    {0xFB26, 0xFEFE},
}};
constexpr char32_t kPlane15 = 0xF0000;

bool mistested(char32_t c) {
    for (const Range& r : kMistested) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

bool continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The code point of a well-formed two- or three-byte sequence at text[i], with its length.
std::optional<std::pair<char32_t, std::size_t>> shortSequence(std::string_view text,
                                                              std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (b(0) >= 0xC2 && b(0) <= 0xDF && i + 1 < text.size() && continuation(b(1))) {
        return std::pair{static_cast<char32_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F)),
                         std::size_t{2}};
    }
    if ((b(0) & 0xF0) == 0xE0 && i + 2 < text.size() && continuation(b(1)) && continuation(b(2))) {
        const char32_t c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        if (c >= 0x800) return std::pair{c, std::size_t{3}};  // not an overlong form
    }
    return std::nullopt;
}

// The code point of a well-formed sequence of plane 15 at text[i] (four bytes F3 B0-BF ...).
std::optional<char32_t> plane15Sequence(std::string_view text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (b(0) != 0xF3 || i + 3 >= text.size() || b(1) < 0xB0 || b(1) > 0xBF || !continuation(b(2)) ||
        !continuation(b(3))) {
        return std::nullopt;
    }
    return static_cast<char32_t>((0x3 << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                                 (b(3) & 0x3F));
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::string shieldFromParser(std::string_view text) {
    std::string out(text);
    shieldInPlace(out);
    return out;
}

void shieldInPlace(std::string& text) {
    if (!kParserNeedsShield) return;
    const auto moved = [&](std::size_t i) {
        const auto sequence = shortSequence(text, i);
        return sequence && mistested(sequence->first) ? sequence : std::nullopt;
    };
    // Copied only from the first character that moves: a file without one (most are ASCII)
    // goes to the parser as it was read, never held twice.
    std::size_t i = 0;
    while (i < text.size() && !moved(i))
        ++i;
    if (i == text.size()) return;
    std::string out;
    out.reserve(text.size());
    out.append(text, 0, i);
    while (i < text.size()) {
        if (const auto sequence = moved(i)) {
            appendUtf8(out, kPlane15 + sequence->first);
            i += sequence->second;
        } else {
            out += text[i++];
        }
    }
    text = std::move(out);
}

std::string unshield(std::string_view text) {
    if (!kParserNeedsShield) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = plane15Sequence(text, i);
        if (c && mistested(*c - kPlane15)) {
            appendUtf8(out, *c - kPlane15);
            i += 4;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::optional<std::size_t> firstPlane15Character(std::string_view text) {
    if (!kParserNeedsShield) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (plane15Sequence(text, i)) return i;
    }
    return std::nullopt;
}

}  // namespace veldran
