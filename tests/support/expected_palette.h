#pragma once

#include <array>

namespace veldran::testing {

// The colour a screen colour number must show, written out apart from the program's own
// table so that a wrong entry there is caught.
struct ExpectedRgb {
    int red, green, blue;
    bool operator==(const ExpectedRgb&) const = default;
};

inline constexpr std::array<ExpectedRgb, 16> kExpectedPalette{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// The ANSI colour index that shows each screen colour number. PC order swaps blue with red
// and cyan with brown, so the same table also maps ANSI indices back to screen numbers.
inline constexpr std::array<int, 16> kExpectedAnsiIndex{0, 4,  2,  6,  1, 5,  3,  7,
                                                        8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace veldran::testing
