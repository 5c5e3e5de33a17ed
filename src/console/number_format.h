#pragma once

#include <cstddef>
#include <string>

namespace veldran {

// The display text of a number: a sign position, at most 7 significant digits, no zero
// before the point, exponent notation only past 7 digits on either side of the point.
std::string formatNumber(float x);
// Room for that text, whose longest takes 13 bytes ("-1.234568E+07").
inline constexpr std::size_t kFormattedNumberBytes = 16;
// The same text into text, which holds kFormattedNumberBytes; returns its length.
std::size_t formatNumberInto(char* text, float x);

}  // namespace veldran
