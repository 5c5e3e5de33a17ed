#pragma once

#include <array>
#include <string>

namespace veldran {

// The bytes that show each code page 437 character on a terminal, none of them a control
// character.
using GlyphTable = std::array<std::string, 256>;

// Glyphs as UTF-8, or converted to `codeset` (an iconv name) with "?" for what it lacks.
GlyphTable makeGlyphTable(bool utf8, const std::string& codeset);

}  // namespace veldran
