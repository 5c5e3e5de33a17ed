#include "console/number_text.h"

#include <charconv>

#include "console/number_format.h"

namespace veldran {
namespace {

template <class Number>
std::string shortest(Number x) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
    return std::string(buffer, end);
}

}  // namespace

std::string shown(float x) {
    std::string text;
    appendShown(text, x);
    return text;
}

void appendShown(std::string& out, float x) {
    char text[kFormattedNumberBytes];
    const std::size_t size = formatNumberInto(text, x);
    const std::size_t blank = text[0] == ' ' ? 1 : 0;
    out.append(text + blank, size - blank);
}

std::string shortestText(float x) {
    return shortest(x);
}

std::string plainText(float x) {
    char buffer[64];  // the least denormal takes 47 characters, the largest float 39
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

std::string shortestText(double x) {
    return shortest(x);
}

std::string messageNumber(float x) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed).ptr;
    if (end - buffer > 12) return shortestText(x);
    return std::string(buffer, end);
}

}  // namespace veldran
