#pragma once

#include <algorithm>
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

// Entries 16 to 255 of the xterm 256-colour palette, the same on every terminal that has
// one: a 6x6x6 cube, then a grey ramp of 24 steps.
constexpr ExpectedRgb xterm256Rgb(int index) {
    constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

constexpr int distanceSquared(const ExpectedRgb& a, const ExpectedRgb& b) {
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
}

// The squared distance from a screen colour to the nearest of entries 16 to 255.
constexpr int nearest256DistanceSquared(int colour) {
    int best = distanceSquared(xterm256Rgb(16), kExpectedPalette[colour]);
    for (int index = 17; index < 256; ++index)
        best = std::min(best, distanceSquared(xterm256Rgb(index), kExpectedPalette[colour]));
    return best;
}

// The same for each screen colour, worked out once.
inline constexpr std::array<int, 16> kNearest256DistanceSquared = [] {
    std::array<int, 16> table{};
    for (int colour = 0; colour < 16; ++colour)
        table[colour] = nearest256DistanceSquared(colour);
    return table;
}();

// The ANSI colour index that shows each screen colour number. PC order swaps blue with red
// and cyan with brown, so the same table also maps ANSI indices back to screen numbers.
inline constexpr std::array<int, 16> kExpectedAnsiIndex{0, 4,  2,  6,  1, 5,  3,  7,
                                                        8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace veldran::testing
