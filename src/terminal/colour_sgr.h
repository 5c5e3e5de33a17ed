#pragma once

#include <cstdint>
#include <string>

#include "terminal/colour_mode.h"

namespace veldran {

// What the terminal's attributes are right after a reset (SGR 0): its default colours.
inline constexpr int kDefaultSgr = -1;

// The blink bit of an attribute byte.
inline constexpr int kBlinkBit = 0x80;

// The part of an attribute byte the mode can show: all of it with colours, blink alone without.
constexpr int visibleAttribute(std::uint8_t attr, ColourMode mode) {
    return mode == ColourMode::none ? (attr & kBlinkBit) : attr;
}

// The SGR sequence that turns the terminal's attributes from `from` (kDefaultSgr or a
// visibleAttribute) into those of `attr`; empty when nothing changes.
std::string sgrChange(int from, std::uint8_t attr, ColourMode mode);

}  // namespace veldran
