#include "console/typed_text.h"

namespace veldran {
namespace {

constexpr char kQuote = '"';

bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(' ') == text.npos;
}

std::optional<std::string> quotedText(std::string_view rest) {
    const std::size_t close = rest.find(kQuote);
    if (close == rest.npos) return std::string(rest);
    if (!onlyBlanks(rest.substr(close + 1))) return std::nullopt;
    return std::string(rest.substr(0, close));
}

}  // namespace

std::optional<std::string> parseTypedText(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == line.npos) return std::string();
    line.remove_prefix(start);
    if (line.front() == kQuote) return quotedText(line.substr(1));
    // Every question has one answer field, so a comma always leaves a second one over.
    if (line.find(',') != line.npos) return std::nullopt;
    return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

}  // namespace veldran
