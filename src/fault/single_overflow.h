#pragma once

namespace veldran {

// The smallest magnitude that rounds to infinity when stored as a float, where error 6
// begins: halfway between FLT_MAX and 2^128, which round-to-nearest-even sends up because
// FLT_MAX has an odd significand. Exact as a double and as a long double.
inline constexpr double kSingleOverflow = 0x1.ffffffp127;

}  // namespace veldran
