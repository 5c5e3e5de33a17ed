#include "terminal/colour_sgr.h"

#include <gtest/gtest.h>

#include <string>

#include "support/expected_palette.h"

namespace veldran {
namespace {

using testing::distanceSquared;
using testing::kExpectedPalette;
using testing::nearest256DistanceSquared;
using testing::xterm256Rgb;

// The palette index that an SGR sequence selects with `introducer`;5;N, or -1.
int paletteIndexOf(const std::string& sgr, const std::string& introducer) {
    const std::string code = introducer + ";5;";
    const std::size_t at = sgr.find(code);
    return at == std::string::npos ? -1 : std::stoi(sgr.substr(at + code.size()));
}

// Each colour of the screen shows as an entry of the palette's fixed part (never one of the
// 16 the theme sets) that is as near to it as any entry can be.
TEST(SgrChange, PaletteEntriesAreTheNearestPossible) {
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        const auto attr = static_cast<std::uint8_t>(colour % 8 * 16 + colour);
        const std::string sgr = sgrChange(kDefaultSgr, attr, ColourMode::palette256);
        const int index = paletteIndexOf(sgr, "38");
        ASSERT_GE(index, 16) << sgr;
        ASSERT_LE(index, 255) << sgr;
        EXPECT_EQ(distanceSquared(xterm256Rgb(index), kExpectedPalette[colour]),
                  nearest256DistanceSquared(colour));
        if (colour < 8) {
            EXPECT_EQ(paletteIndexOf(sgr, "48"), index) << sgr;
        }
    }
}

TEST(SgrChange, PaletteFormOfAWholeAttribute) {
    EXPECT_EQ(sgrChange(kDefaultSgr, 0x6F, ColourMode::palette256), "\x1b[38;5;231;48;5;130m");
    EXPECT_EQ(sgrChange(0x6F, 0xE8, ColourMode::palette256), "\x1b[38;5;240;5m");
    EXPECT_EQ(sgrChange(0x1F, 0x17, ColourMode::palette256), "\x1b[38;5;248m");
}

TEST(SgrChange, SixteenColoursInAnsiOrder) {
    constexpr int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                     90, 94, 92, 96, 91, 95, 93, 97};
    constexpr int kBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const auto attr = static_cast<std::uint8_t>(bg * 16 + fg);
            EXPECT_EQ(sgrChange(kDefaultSgr, attr, ColourMode::ansi16),
                      "\x1b[" + std::to_string(kForeground[fg]) + ';' +
                          std::to_string(kBackground[bg]) + 'm')
                << "attribute " << int(attr);
        }
    }
}

TEST(SgrChange, OnlyWhatDiffers) {
    struct Case {
        int from;
        int attr;
        ColourMode mode;
        const char* sgr;
    };
    constexpr Case kCases[] = {
        {0x1F, 0x1F, ColourMode::ansi16, ""},
        {0x1F, 0x6F, ColourMode::ansi16, "\x1b[43m"},
        {0x1F, 0x1E, ColourMode::ansi16, "\x1b[93m"},
        {0x1F, 0x9F, ColourMode::ansi16, "\x1b[5m"},
        {0x9F, 0x1F, ColourMode::ansi16, "\x1b[25m"},
        {0x07, 0xE1, ColourMode::ansi16, "\x1b[34;43;5m"},
        {kDefaultSgr, 0x1F, ColourMode::trueColour, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
        {kDefaultSgr, 0x68, ColourMode::trueColour, "\x1b[38;2;85;85;85;48;2;170;85;0m"},
        {0x1F, 0x4E, ColourMode::trueColour, "\x1b[38;2;255;255;85;48;2;170;0;0m"},
        {0x1F, 0x3F, ColourMode::trueColour, "\x1b[48;2;0;170;170m"},
        {0x1F, 0x17, ColourMode::trueColour, "\x1b[38;2;170;170;170m"},
        {0x1F, 0x19, ColourMode::trueColour, "\x1b[38;2;85;85;255m"},
        {kDefaultSgr, 0x1F, ColourMode::none, ""},
        {0x00, 0x4E, ColourMode::none, ""},
        {0x00, 0xCE, ColourMode::none, "\x1b[5m"},
        {0x80, 0x4E, ColourMode::none, "\x1b[25m"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(sgrChange(c.from, static_cast<std::uint8_t>(c.attr), c.mode), c.sgr)
            << "from " << c.from << " to " << c.attr;
    }
}

}  // namespace
}  // namespace veldran
