#include "terminal/colour_sgr.h"

#include <array>

namespace veldran {
namespace {

struct Rgb {
    int red, green, blue;
};

// The 16-colour text palette, in the screen's colour numbers.
constexpr std::array<Rgb, 16> kPalette{{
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

// The entry of the xterm 256-colour palette nearest to each colour of the screen, in the
// cube (16 to 231, levels 0, 95, 135, 175, 215, 255) or the grey ramp (232 to 255, 8 + 10n);
// entries 0 to 15 are left out, since each terminal's theme gives them colours of its own.
// Distances are Euclidean in RGB.
constexpr std::array<int, 16> kPalette256{
    16,   // black: 0,0,0 exactly
    19,   // blue: 0,0,175, distance 5
    34,   // green: 0,175,0, distance 5
    37,   // cyan: 0,175,175, distance 7.1
    124,  // red: 175,0,0, distance 5
    127,  // magenta: 175,0,175, distance 7.1
    130,  // brown: 175,95,0, distance 11.2
    248,  // light grey: 168,168,168, distance 3.5
    240,  // dark grey: 88,88,88, distance 5.2
    63,   // light blue: 95,95,255, distance 14.1
    83,   // light green: 95,255,95, distance 14.1
    87,   // light cyan: 95,255,255, distance 10
    203,  // light red: 255,95,95, distance 14.1
    207,  // light magenta: 255,95,255, distance 10
    227,  // yellow: 255,255,95, distance 10
    231,  // white: 255,255,255 exactly
};

// The screen numbers its colours blue-first; ANSI numbers them red-first.
constexpr std::array<int, 8> kAnsiOrder{0, 4, 2, 6, 1, 5, 3, 7};

int foregroundOf(int attr) {
    return attr & 0x0F;
}
int backgroundOf(int attr) {
    return (attr >> 4) & 0x07;
}

std::string rgbCode(int introducer, int colour) {
    const Rgb& c = kPalette[colour];
    return std::to_string(introducer) + ";2;" + std::to_string(c.red) + ';' +
           std::to_string(c.green) + ';' + std::to_string(c.blue);
}

std::string paletteCode(int introducer, int colour) {
    return std::to_string(introducer) + ";5;" + std::to_string(kPalette256[colour]);
}

std::string foregroundCode(int colour, ColourMode mode) {
    if (mode == ColourMode::trueColour) return rgbCode(38, colour);
    if (mode == ColourMode::palette256) return paletteCode(38, colour);
    const int base = colour < 8 ? 30 : 90;
    return std::to_string(base + kAnsiOrder[colour % 8]);
}

std::string backgroundCode(int colour, ColourMode mode) {
    if (mode == ColourMode::trueColour) return rgbCode(48, colour);
    if (mode == ColourMode::palette256) return paletteCode(48, colour);
    return std::to_string(40 + kAnsiOrder[colour]);
}

void append(std::string& params, const std::string& code) {
    if (!params.empty()) params += ';';
    params += code;
}

}  // namespace

std::string sgrChange(int from, std::uint8_t attr, ColourMode mode) {
    const int to = visibleAttribute(attr, mode);
    if (from == to) return {};
    // After a reset the terminal has no colour of ours and no blink.
    const bool fromDefault = from == kDefaultSgr;
    const int was = fromDefault ? 0 : from;
    std::string params;
    if (mode != ColourMode::none) {
        if (fromDefault || foregroundOf(was) != foregroundOf(to))
            append(params, foregroundCode(foregroundOf(to), mode));
        if (fromDefault || backgroundOf(was) != backgroundOf(to))
            append(params, backgroundCode(backgroundOf(to), mode));
    }
    if ((was & kBlinkBit) != (to & kBlinkBit)) append(params, (to & kBlinkBit) ? "5" : "25");
    if (params.empty()) return {};
    return "\x1b[" + params + 'm';
}

}  // namespace veldran
