#pragma once

#include <string>

namespace veldran {

// The display text of a number: a sign position, at most 7 significant digits, no zero
// before the point, exponent notation only past 7 digits on either side of the point.
std::string formatNumber(float x);

}  // namespace veldran
