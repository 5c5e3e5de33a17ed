#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veldran {

// The Unicode code point that a code page 437 byte shows, with the symbols for 0 to 31
// and 127 (so no screen byte is ever sent as a control character).
char32_t cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte that shows a code point, if there is one.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);
// A code point as UTF-8.
std::string toUtf8(char32_t codePoint);

}  // namespace veldran
