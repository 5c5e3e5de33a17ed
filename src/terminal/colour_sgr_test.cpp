#include "terminal/colour_sgr.h"

#include <gtest/gtest.h>

namespace veldran {
namespace {

TEST(ColourMode, FromTheEnvironment) {
    struct Case {
        const char* colorTerm;
        const char* noColor;
        ColourMode mode;
    };
    const Case kCases[] = {
        {nullptr, nullptr, ColourMode::ansi16},     {"truecolor", nullptr, ColourMode::trueColour},
        {"24bit", nullptr, ColourMode::trueColour}, {"256color", nullptr, ColourMode::ansi16},
        {"truecolor", "1", ColourMode::none},       {nullptr, "", ColourMode::ansi16},
        {"truecolor", "", ColourMode::trueColour},  {nullptr, "0", ColourMode::none},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(colourModeFor(c.colorTerm, c.noColor), c.mode)
            << (c.colorTerm ? c.colorTerm : "unset") << " / " << (c.noColor ? c.noColor : "unset");
    }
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
