// The renderer on a terminal whose locale is not UTF-8: its glyphs come through iconv.
#include <gtest/gtest.h>

#include <string_view>

#include "terminal/screen_renderer.h"

namespace veldran {
namespace {

TEST(Renderer, OtherCodesetThroughIconv) {
    TerminalTraits traits;
    traits.utf8 = false;
    traits.codeset = "ISO-8859-1";
    TextScreen screen;
    screen.printText("\x82\x8A\x01\xC4!");
    ScreenRenderer renderer(traits);
    EXPECT_NE(renderer.render(screen, CursorShape::hidden)
                  .find("\x1b[H\xE9\xE8?"
                        "?!"),
              std::string::npos);
}

// Codes shown as the same glyph ("?" here) need no drawing when one replaces the other,
// wherever on the row; the cells beside them that do change are still drawn.
TEST(Renderer, CodesOfTheSameGlyphAreNotDrawnAgain) {
    TerminalTraits traits;
    traits.utf8 = false;
    traits.codeset = "ISO-8859-1";
    TextScreen screen;
    ScreenRenderer renderer(traits);
    const auto printAt = [&](CursorPos at, std::string_view text) {
        screen.setCursor(at);
        screen.printText(text);
        screen.setCursor({10, 1});
    };
    printAt({3, 1}, "\x01x");
    printAt({3, 70}, "\x01x");
    renderer.render(screen, CursorShape::hidden);
    printAt({3, 1}, "\xC4");
    printAt({3, 70}, "\xC4");
    EXPECT_EQ(renderer.render(screen, CursorShape::hidden), "");
    printAt({3, 1}, "\x01y");
    printAt({3, 70}, "\x01z");
    EXPECT_EQ(renderer.render(screen, CursorShape::hidden), "\r\x1b[Cy\x1b[68Cz");
}

}  // namespace
}  // namespace veldran
