#include "terminal/colour_sgr.h"

#include <array>
#include <string_view>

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

std::string foregroundCode(int colour, ColourMode mode) {
    if (mode == ColourMode::trueColour) return rgbCode(38, colour);
    const int base = colour < 8 ? 30 : 90;
    return std::to_string(base + kAnsiOrder[colour % 8]);
}

std::string backgroundCode(int colour, ColourMode mode) {
    if (mode == ColourMode::trueColour) return rgbCode(48, colour);
    return std::to_string(40 + kAnsiOrder[colour]);
}

void append(std::string& params, const std::string& code) {
    if (!params.empty()) params += ';';
    params += code;
}

}  // namespace

ColourMode colourModeFor(const char* colorTerm, const char* noColor) {
    if (noColor != nullptr && *noColor != '\0') return ColourMode::none;
    if (colorTerm == nullptr) return ColourMode::ansi16;
    const std::string_view value(colorTerm);
    if (value == "truecolor" || value == "24bit") return ColourMode::trueColour;
    return ColourMode::ansi16;
}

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
