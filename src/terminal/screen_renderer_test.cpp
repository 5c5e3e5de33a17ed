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

// A model change: `text` at `pos` in `background`, the cursor then off that row.
std::function<void(TextScreen&)> printAt(CursorPos pos, std::string text, int background = 0) {
    return [=](TextScreen& s) {
        s.setBackground(background);
        s.setCursor(pos);
        s.printText(text);
        s.setCursor({10, 1});
    };
}

// A blank screen already on the terminal, cursor hidden (so no output needs to hide it).
class RendererAfterABlankFrame : public ::testing::Test {
protected:
    void SetUp() override { present(); }
    std::string present(CursorShape cursor = CursorShape::hidden) {
        return renderer.render(screen, cursor);
    }
    TextScreen screen;
    ScreenRenderer renderer{traitsWith(ColourMode::ansi16)};
};

TEST(Renderer, SendsOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(TextScreen&)> before;  // already on the terminal
        std::function<void(TextScreen&)> change;
        std::string bytes;
    };
    const auto none = [](TextScreen&) {};
    // Row 3 holds 30 x's, the terminal's cursor after them.
    const auto xs = [](TextScreen& s) {
        s.setCursor({3, 1});
        s.printText(std::string(30, 'x'));
    };
    // Row 3 holds 80 x's.
    const auto fullRow = [](TextScreen& s) {
        s.setCursor({3, 1});
        s.printText(std::string(80, 'x'));
        s.setCursor({10, 1});
    };
    // Every row but the last holds "ab".
    const auto rowsOfAb = [](TextScreen& s) {
        for (int row = 1; row < kScreenRows; ++row)
            printAt({row, 1}, "ab")(s);
    };
    std::string firstLetters = "\x1b[Hc";
    for (int row = 2; row <= 20; ++row)
        firstLetters += row == 11 ? "\x1b[11Hc" : (row == 10 ? "" : "\r\nc");
    firstLetters += "\x1b[10Hc";
    const Case kCases[] = {
        {"nothing", none, none, ""},
        {"same cells again", none, printAt({4, 1}, "   "), ""},
        {"one run", none, printAt({3, 5}, "abc"), "\x1b[3;5Habc"},
        {"two runs far apart on a row", none,
         [](TextScreen& s) {
             printAt({3, 5}, "ab")(s);
             printAt({3, 15}, "cd")(s);
         },
         "\x1b[3;5Hab\x1b[8Ccd"},
        {"a short gap written again", none,
         [](TextScreen& s) {
             printAt({3, 5}, "ab")(s);
             printAt({3, 10}, "cd")(s);
         },
         "\x1b[3;5Hab   cd"},
        {"runs on two rows", none,
         [](TextScreen& s) {
             printAt({2, 1}, "x")(s);
             printAt({25, 80}, "y")(s);
         },
         "\x1b[2Hx\x1b[25;80Hy"},
        {"the next row's start", none,
         [](TextScreen& s) {
             printAt({5, 78}, "abc")(s);
             printAt({6, 1}, "d")(s);
         },
         "\x1b[5;78Habc\r\nd"},
        {"colour only where it changes", none,
         [](TextScreen& s) {
             printAt({1, 1}, "ab", 1)(s);
             printAt({1, 3}, "cd", 4)(s);
         },
         "\x1b[H\x1b[44mab\x1b[41mcd"},
        {"symbols, not control codes", none,
         [](TextScreen& s) {
             s.writeChar(1);
             s.writeChar(27);
             s.writeChar(127);
         },
         "\x1b[H\u263A\u2190\u2302"},
        {"bells", none, [](TextScreen& s) { s.printText("\a\a"); }, "\a\a"},
        {"blanks to the row's end as one erase in their colour", xs,
         printAt({3, 1}, std::string(80, ' '), 4), "\r\x1b[41m\x1b[K"},
        {"blanks inside a row as one erase", xs, printAt({3, 5}, std::string(20, ' '), 4),
         "\x1b[26D\x1b[41m\x1b[20X"},
        {"a few blanks written, not erased", xs, printAt({3, 5}, "  "), "\x1b[26D  "},
        {"a run across the 64th column", none, printAt({3, 62}, "abcd"), "\x1b[3;62Habcd"},
        {"the first and the last column of a row", none,
         [](TextScreen& s) {
             printAt({3, 1}, "a")(s);
             printAt({3, 80}, "b")(s);
         },
         "\x1b[3Ha\x1b[78Cb"},
        {"blanks across the 64th column as one erase", fullRow,
         printAt({3, 55}, std::string(20, ' '), 4), "\x1b[25D\x1b[41m\x1b[20X"},
        {"a cleared screen as one erase in its colour", xs,
         [](TextScreen& s) {
             s.setBackground(1);
             s.clearScreen();
         },
         "\x1b[44m\x1b[2J"},
        {"a new screen over an erased display where that is shorter", rowsOfAb,
         [](TextScreen& s) {
             s.setBackground(1);
             s.clearScreen();
             printAt({1, 1}, "z", 1)(s);
         },
         "\x1b[44m\x1b[2J\x1b[Hz"},
        {"most rows changed, yet drawn over what is shown where that is shorter", rowsOfAb,
         [](TextScreen& s) {
             for (int row = 1; row <= 20; ++row)
                 printAt({row, 1}, "c")(s);
         },
         firstLetters},
    };
    for (const Case& c : kCases) {
        TextScreen screen;
        ScreenRenderer renderer(traitsWith(ColourMode::ansi16));
        renderer.render(screen, CursorShape::hidden);
        c.before(screen);
        renderer.render(screen, CursorShape::hidden);
        c.change(screen);
        EXPECT_EQ(renderer.render(screen, CursorShape::hidden), c.bytes) << c.name;
    }
}

TEST_F(RendererAfterABlankFrame, CursorShownOnlyWhileAKeyIsAwaited) {
    screen.setCursor({5, 10});
    EXPECT_EQ(present(CursorShape::underline), "\x1b[5;10H\x1b[4 q\x1b[?25h");
    EXPECT_EQ(present(CursorShape::underline), "");
    EXPECT_EQ(present(CursorShape::block), "\x1b[2 q");
    screen.writeChar('7');
    EXPECT_EQ(present(CursorShape::block), "7");
    EXPECT_EQ(present(CursorShape::hidden), "\x1b[?25l");
    // The pending wrap shows in column 80.
    screen.setCursor({6, 81});
    EXPECT_EQ(present(CursorShape::underline), "\x1b[6;80H\x1b[4 q\x1b[?25h");
}

// A prompt in one colour with blanks in another after it: the frame ends in the prompt's
// colour at the cursor, so a typed character goes out as its glyph alone, the visible
// cursor stepping along with it.
TEST_F(RendererAfterABlankFrame, AnEchoAtTheCursorIsItsGlyphAlone) {
    screen.setForeground(15);
    screen.setBackground(1);
    screen.clearScreen();
    screen.setCursor({21, 1});
    screen.setBackground(6);
    screen.printText(" POTENZA DEL TRASMETTITORE (W)? ");
    present(CursorShape::underline);
    screen.writeChar('5');
    EXPECT_EQ(present(CursorShape::underline), "5");
    // The attribute changes with nothing drawn: the change goes out before the key.
    screen.setBackground(4);
    EXPECT_EQ(present(CursorShape::underline), "\x1b[41m");
    screen.writeChar('0');
    EXPECT_EQ(present(CursorShape::underline), "0");
    // The widest glyph, and a typed blank, in the last column.
    screen.writeChar(0xC5);
    EXPECT_EQ(present(CursorShape::underline), "\u253C");
    screen.setCursor({21, 80});
    present(CursorShape::underline);
    screen.writeChar(' ');
    EXPECT_EQ(present(CursorShape::underline), " ");
}

// Where the cursor must go elsewhere while the frame is drawn, it is hidden meanwhile.
TEST_F(RendererAfterABlankFrame, AnEchoThatMovesTheCursorHidesIt) {
    screen.setCursor({3, 1});
    screen.printText("abcd");
    screen.setCursor({3, 2});
    present(CursorShape::block);
    // Inserted: the rest of the line moves right, drawn before the new character.
    screen.printText("Xbcd");
    screen.setCursor({3, 3});
    EXPECT_EQ(present(CursorShape::block), "\x1b[?25l\x1b[Cbcd\x1b[4DX\x1b[?25h");
    // Typed at the cursor while another row changed too.
    screen.setCursor({5, 1});
    screen.printText("z");
    screen.setCursor({3, 3});
    screen.writeChar('Y');
    EXPECT_EQ(present(CursorShape::block), "\x1b[?25l\x1b[5Hz\x1b[3;3HY\x1b[?25h");
}

TEST_F(RendererAfterABlankFrame, AViewportScrollIsOneTerminalScroll) {
    screen.setForeground(15);
    screen.setBackground(1);
    screen.clearScreen();
    for (int r = 1; r <= 24; ++r)
        screen.printText("Riga " + std::to_string(r) + (r < 24 ? "\r" : ""));
    present();
    screen.setBackground(6);
    screen.lineEnd();
    const std::string one = present();
    // The new row 24 is erased in the new background; nothing else moves.
    EXPECT_EQ(one, "\x1b[S\r\x1b[43m\x1b[K");
    screen.printLine("x");
    screen.lineEnd();
    screen.lineEnd();
    const std::string three = present();
    EXPECT_EQ(three.substr(0, 4), "\x1b[3S");
    EXPECT_LT(three.size(), 3 * 20u);
}

TEST_F(RendererAfterABlankFrame, NoScrollWhenEverythingChangedAnyway) {
    screen.printLine("a");
    present();
    screen.setCursor({24, 1});
    screen.lineEnd();
    screen.setBackground(2);
    screen.clearScreen();
    const std::string bytes = present();
    EXPECT_EQ(bytes.find("\x1b[S"), std::string::npos);
}

// The commonest blank is kept count of from frame to frame: a repaint erases in the colour
// most blanks have now, after rows changed one present at a time, both ways.
TEST_F(RendererAfterABlankFrame, ARepaintErasesInTheCommonestBlankOfTheScreenAsItIsNow) {
    const auto repaintErase = [&] {
        renderer.invalidate(25, 80);
        const std::string bytes = present();
        const std::size_t erase = bytes.find("\x1b[2J", bytes.find("\x1b[2J") + 1);
        const std::vector<std::string> sgrs = sgrsIn(bytes.substr(0, erase));
        return sgrs.empty() ? std::string() : sgrs.back();
    };
    for (int row = 1; row <= 13; ++row) {
        printAt({row, 1}, std::string(80, ' '), 1)(screen);
        present();
    }
    EXPECT_EQ(repaintErase(), "\x1b[37;44m");
    for (int row = 1; row <= 2; ++row) {
        printAt({row, 1}, std::string(80, ' '), 0)(screen);
        present();
    }
    EXPECT_EQ(repaintErase(), "\x1b[37;40m");
}

TEST(Renderer, StartRestoreAndRepaint) {
    TextScreen screen;
    ScreenRenderer renderer(traitsWith(ColourMode::ansi16));
    EXPECT_EQ(renderer.startSequence(), "\x1b[?25l\x1b[0m\x1b[2J\x1b[?7l\x1b[1;24r");
    // The blank screen in its colours: one erase after the start's one in the defaults.
    const std::string first = renderer.render(screen, CursorShape::hidden);
    EXPECT_EQ(first, "\x1b[37;40m\x1b[2J");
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

TEST(Renderer, SmallTerminalIsClippedWithANotice) {
    TextScreen screen;
    for (int r = 1; r <= 30; ++r)
        screen.printLine(std::string(80, 'a' + r % 26));
    ScreenRenderer renderer(traitsWith(ColourMode::ansi16, 20, 60));
    const std::string bytes = renderer.render(screen, CursorShape::underline);
    EXPECT_NE(bytes.find("\x1b[20HFinestra troppo piccola: servono 80 x 25"), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b[1;24r"), std::string::npos);
    // Rows 1 to 19, 60 cells each, and the cursor (row 24) off the drawn area stays hidden.
    const std::string text =
        std::regex_replace(bytes, std::regex("\x1b\\[[0-9;?]*[A-Za-z]|\r|\n"), "");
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
