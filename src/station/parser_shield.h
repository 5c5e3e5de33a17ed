#pragma once

#if __has_include(<toml++/toml.hpp>)
#include <toml++/toml.hpp>
#else
#include <toml++/toml.h>
#endif
#include <optional>
#include <string>
#include <string_view>

namespace veldran {

// toml++ up to 3.4.0 asks of some characters beyond ASCII whether they are blanks with a
// test that reaches a point marked unreachable (undefined behaviour) for them: Latin-1 and
// Latin Extended letters among them, so "Città" in a string is enough where the parser looks
// for a blank (the library's issues #190, against 3.3.0, and #295; mended on its main line
// by pull request #305, after 3.4.0). For those versions the parser is given the characters
// moved to plane 15 (private use, where its test is sound) and every text taken from its
// result is moved back; for later ones the functions below leave every text as it is.
inline constexpr bool kParserNeedsShield =
    TOML_LIB_MAJOR < 3 || (TOML_LIB_MAJOR == 3 && TOML_LIB_MINOR <= 4);

// The text with the characters the parser mistests moved out of its way.
std::string shieldFromParser(std::string_view text);
// The same in place: a text with none of them is left as it is, uncopied.
void shieldInPlace(std::string& text);
// A text taken from the parser's result, with the moved characters put back.
std::string unshield(std::string_view text);
// The byte offset of the first plane-15 character, which could not be told from a moved one;
// nothing where the parser needs no shield.
std::optional<std::size_t> firstPlane15Character(std::string_view text);

}  // namespace veldran
