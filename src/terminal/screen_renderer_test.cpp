#include "terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace veldran {
namespace {

TerminalTraits traitsWith(ColourMode colours, int rows = 25, int columns = 80) {
    TerminalTraits traits;
    traits.colours = colours;
    traits.rows = rows;
    traits.columns = columns;
    return traits;
}

// The SGR sequences in a byte string.
std::vector<std::string> sgrsIn(const std::string& bytes) {
    static const std::regex sgr("\x1b\\[[0-9;]*m");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), sgr);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// A blank screen already on the terminal, cursor hidden (so no output needs to hide it).
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override { present(); }
    std::string present(CursorShape cursor = CursorShape::hidden) {
        return renderer.render(screen, cursor);
    }
    TextScreen screen;
    ScreenRenderer renderer{traitsWith(ColourMode::ansi16)};
};

TEST_F(RendererTest, SendsOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(TextScreen&)> change;
        std::string bytes;
    };
    const Case kCases[] = {
        {"nothing", [](TextScreen&) {}, ""},
        {"same cells again",
         [](TextScreen& s) {
             s.setCursor({4, 1});
             s.printText("   ");
         },
         ""},
        {"one run",
         [](TextScreen& s) {
             s.setCursor({3, 5});
             s.printText("abc");
         },
         "\x1b[3;5Habc"},
        {"two runs on a row",
         [](TextScreen& s) {
             s.setCursor({3, 5});
             s.printText("ab");
             s.setCursor({3, 10});
             s.printText("cd");
         },
         "\x1b[3;5Hab\x1b[3Ccd"},
        {"runs on two rows",
         [](TextScreen& s) {
             s.setCursor({2, 1});
             s.printText("x");
             s.setCursor({25, 80});
             s.printText("y");
         },
         "\x1b[2Hx\x1b[25;80Hy"},
        {"colour only where it changes",
         [](TextScreen& s) {
             s.setBackground(1);
             s.printText("ab");
             s.setBackground(4);
             s.printText("cd");
         },
         "\x1b[H\x1b[44mab\x1b[41mcd"},
        {"symbols, not control codes",
         [](TextScreen& s) {
             s.writeChar(1);
             s.writeChar(27);
             s.writeChar(127);
         },
         "\x1b[H\u263A\u2190\u2302"},
        {"bells", [](TextScreen& s) { s.printText("\a\a"); }, "\a\a"},
    };
    for (const Case& c : kCases) {
        c.change(screen);
        EXPECT_EQ(present(), c.bytes) << c.name;
        screen.clearScreen();
        present();
    }
}

TEST_F(RendererTest, CursorShownOnlyWhileAKeyIsAwaited) {
    screen.setCursor({5, 10});
    EXPECT_EQ(present(CursorShape::underline), "\x1b[5;10H\x1b[4 q\x1b[?25h");
    EXPECT_EQ(present(CursorShape::underline), "");
    EXPECT_EQ(present(CursorShape::block), "\x1b[2 q");
    screen.writeChar('7');
    EXPECT_EQ(present(CursorShape::block), "\x1b[?25l7\x1b[?25h");
    EXPECT_EQ(present(CursorShape::hidden), "\x1b[?25l");
    // The pending wrap shows in column 80.
    screen.setCursor({6, 81});
    EXPECT_EQ(present(CursorShape::underline), "\x1b[6;80H\x1b[4 q\x1b[?25h");
}

TEST_F(RendererTest, AnEchoedCharacterIsThirteenBytes) {
    screen.setForeground(15);
    screen.setBackground(6);
    screen.printText(" POTENZA DEL TRASMETTITORE (W)? ");
    present(CursorShape::underline);
    screen.writeChar('5');
    EXPECT_EQ(present(CursorShape::underline), "\x1b[?25l5\x1b[?25h");
}

TEST_F(RendererTest, AViewportScrollIsOneTerminalScroll) {
    screen.setForeground(15);
    screen.setBackground(1);
    screen.clearScreen();
    for (int r = 1; r <= 24; ++r)
        screen.printText("Riga " + std::to_string(r) + (r < 24 ? "\r" : ""));
    present();
    screen.setBackground(6);
    screen.lineEnd();
    const std::string one = present();
    // The new row 24 is drawn in the new background; nothing else moves.
    EXPECT_EQ(one, "\x1b[S\x1b[24H\x1b[43m" + std::string(80, ' '));
    screen.printLine("x");
    screen.lineEnd();
    screen.lineEnd();
    const std::string three = present();
    EXPECT_EQ(three.substr(0, 4), "\x1b[3S");
    EXPECT_LT(three.size(), 3 * 90u);
}

TEST_F(RendererTest, NoScrollWhenEverythingChangedAnyway) {
    screen.printLine("a");
    present();
    screen.setCursor({24, 1});
    screen.lineEnd();
    screen.setBackground(2);
    screen.clearScreen();
    const std::string bytes = present();
    EXPECT_EQ(bytes.find("\x1b[S"), std::string::npos);
}

TEST(Renderer, StartRestoreAndRepaint) {
    TextScreen screen;
    ScreenRenderer renderer(traitsWith(ColourMode::ansi16));
    EXPECT_EQ(renderer.startSequence(), "\x1b[?25l\x1b[0m\x1b[2J\x1b[?7l\x1b[1;24r");
    const std::string first = renderer.render(screen, CursorShape::hidden);
    EXPECT_EQ(first.find("\x1b[2J"), std::string::npos);  // cleared once only
    EXPECT_GE(first.size(), 2000u);
    EXPECT_EQ(renderer.render(screen, CursorShape::hidden), "");
    renderer.invalidate(25, 80);
    const std::string again = renderer.render(screen, CursorShape::hidden);
    EXPECT_EQ(again.substr(0, 26), "\x1b[?25l\x1b[0m\x1b[2J\x1b[?7l\x1b[1;24r");
    EXPECT_EQ(again.size(), first.size() + 26);
    screen.setCursor({7, 81});
    EXPECT_EQ(renderer.restoreSequence(screen), "\x1b[r\x1b[?7h\x1b[0m\x1b[0 q\x1b[7;80H\x1b[?25h");
}

TEST(Renderer, ColourModes) {
    struct Case {
        ColourMode mode;
        std::vector<std::string> sgrs;
    };
    const Case kCases[] = {
        {ColourMode::trueColour, {"\x1b[0m", "\x1b[38;2;255;255;255;48;2;0;0;170m", "\x1b[5m"}},
        {ColourMode::ansi16, {"\x1b[0m", "\x1b[97;44m", "\x1b[5m"}},
        {ColourMode::none, {"\x1b[0m", "\x1b[5m"}},
    };
    for (const Case& c : kCases) {
        TextScreen screen;
        screen.setForeground(15);
        screen.setBackground(1);
        screen.clearScreen();
        screen.printText("\x8A");
        screen.setCursor({25, 80});
        screen.setForeground(31);
        screen.printText("!");
        ScreenRenderer renderer(traitsWith(c.mode));
        const std::string bytes = renderer.render(screen, CursorShape::hidden);
        EXPECT_EQ(sgrsIn(bytes), c.sgrs);
        EXPECT_NE(bytes.find("\xC3\xA8"), std::string::npos);
    }
}

TEST(Renderer, OtherCodesetThroughIconv) {
    TerminalTraits traits;
    traits.utf8 = false;
    traits.codeset = "ISO-8859-1";
    TextScreen screen;
    screen.printText("\x82\x8A\x01\xC4!");
    ScreenRenderer renderer(traits);
    EXPECT_NE(renderer.render(screen, CursorShape::hidden)
                  .find("\x1b[H\x1b[37;40m\xE9\xE8?"
                        "?!"),
              std::string::npos);
}

TEST(Renderer, SmallTerminalIsClippedWithANotice) {
    TextScreen screen;
    for (int r = 1; r <= 30; ++r)
        screen.printLine(std::string(80, 'a' + r % 26));
    ScreenRenderer renderer(traitsWith(ColourMode::ansi16, 20, 60));
    const std::string bytes = renderer.render(screen, CursorShape::underline);
    EXPECT_NE(bytes.find("\x1b[20HFinestra troppo piccola: servono 80 x 25"), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b[1;24r"), std::string::npos);
    // Rows 1 to 19, 60 cells each, and the cursor (row 24) off the drawn area stays hidden.
    const std::string text = std::regex_replace(bytes, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "");
    std::string expected;
    for (int r = 1; r <= 19; ++r)
        for (int c = 1; c <= 60; ++c)
            expected += static_cast<char>(screen.cell(r, c).ch);
    EXPECT_EQ(text, kTooSmallNotice + expected);
    EXPECT_EQ(bytes.find("\x1b[?25h"), std::string::npos);
    screen.printLine("b");
    EXPECT_EQ(renderer.render(screen, CursorShape::hidden).find("\x1b[S"), std::string::npos);
}

}  // namespace
}  // namespace veldran
