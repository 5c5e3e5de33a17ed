#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldran {

// Reads a typed line by the text rules: leading blanks skipped, a quoted text, or the text
// up to the end with its trailing blanks removed. Nothing when the line is refused.
std::optional<std::string> parseTypedText(std::string_view line);

}  // namespace veldran
