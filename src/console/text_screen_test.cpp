#include "console/text_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fault/fatal_error.h"
#include "support/screen_dump.h"

namespace veldran {
namespace {

using testing::screenBackgrounds;
using testing::screenText;

std::string repeat(char c, int count) {
    return std::string(count, c);
}

// The letter that fills row r of the prepared screen: A for row 1 to Y for row 25.
char rowLetter(int row) {
    return static_cast<char>('A' + row - 1);
}
std::string fullRow(int row) {
    return repeat(rowLetter(row), kScreenColumns);
}

// "0123456789" repeated: any misplaced character shows.
std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + i % 10);
    return text;
}

// A screen whose 25 rows each hold their own letter on blue (as the dialogue draws), so every
// row that moves or changes shows; colours 15 on 1, cursor placed, nothing pending.
TextScreen preparedScreen(CursorPos cursor) {
    TextScreen screen;
    screen.setForeground(15);
    screen.setBackground(1);
    for (int r = 1; r <= kScreenRows; ++r) {
        screen.setCursor({r, 1});
        for (int c = 1; c <= kScreenColumns; ++c)
            screen.writeChar(rowLetter(r));
    }
    screen.setCursor(cursor);
    screen.markRendered();
    return screen;
}

struct RowExpectation {
    int row;
    std::string text;
    std::string backgrounds;  // one hexadecimal digit per cell; empty: not checked
};

struct ScreenCase {
    const char* name;
    CursorPos start;
    std::function<void(TextScreen&)> operations;
    CursorPos cursor;
    int scrolls;  // viewport scrolls: rows not listed are the letters moved up
    std::vector<RowExpectation> rows;
    int foreground = 15;
    int background = 1;
};

const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"80-character line fills the row, cursor below, next row untouched",
         {5, 1},
         [](TextScreen& s) { s.printLine(repeat('a', 80)); },
         {6, 1},
         0,
         {{5, repeat('a', 80), ""}}},
        {"80-character text then a short text starts the next row",
         {5, 1},
         [](TextScreen& s) {
             s.printText(repeat('a', 80));
             s.printText("xyz");
         },
         {6, 4},
         0,
         {{5, repeat('a', 80), ""}, {6, "xyz" + repeat('F', 77), ""}}},
        {"80-character text then a line end makes no blank row",
         {5, 1},
         [](TextScreen& s) {
             s.printText(repeat('a', 80));
             s.lineEnd();
         },
         {6, 1},
         0,
         {{5, repeat('a', 80), ""}}},
        {"text that does not fit moves whole to the next row",
         {5, 75},
         [](TextScreen& s) { s.printText(digits(10)); },
         {6, 11},
         0,
         {{6, digits(10) + repeat('F', 70), ""}}},
        {"text that just fits ends in column 80 with the wrap pending",
         {5, 75},
         [](TextScreen& s) { s.printText("cccccc"); },
         {5, 81},
         0,
         {{5, repeat('E', 74) + "cccccc", ""}}},
        {"number item of 6 characters at column 76 moves to the next row",
         {5, 76},
         [](TextScreen& s) { s.printNumber(12.5f); },
         {6, 7},
         0,
         {{6, " 12.5 " + repeat('F', 74), ""}}},
        {"number item of 6 characters at column 75 fits, trailing blank in column 80",
         {5, 75},
         [](TextScreen& s) { s.printNumber(-12.5f); },
         {5, 81},
         0,
         {{5, repeat('E', 74) + "-12.5 ", ""}}},
        {"100-character text from column 1 continues on the next row",
         {5, 1},
         [](TextScreen& s) { s.printText(digits(100)); },
         {6, 21},
         0,
         {{5, digits(80), ""}, {6, digits(100).substr(80) + repeat('F', 60), ""}}},
        {"100-character text from column 3 starts on the next row",
         {5, 3},
         [](TextScreen& s) { s.printText(digits(100)); },
         {7, 21},
         0,
         {{6, digits(80), ""}, {7, digits(100).substr(80) + repeat('G', 60), ""}}},
        {"writeChar has no fit rule and resolves the pending wrap",
         {5, 79},
         [](TextScreen& s) {
             for (char c : std::string("xyz"))
                 s.writeChar(c);
         },
         {6, 2},
         0,
         {{5, repeat('E', 78) + "xy", ""}, {6, "z" + repeat('F', 79), ""}}},
        {"codes 13 and 10 make line ends, code 7 writes nothing",
         {5, 1},
         [](TextScreen& s) { s.printText("a\rb\n\ac"); },
         {7, 2},
         0,
         {{5, "a" + repeat('E', 79), ""},
          {6, "b" + repeat('F', 79), ""},
          {7, "c" + repeat('G', 79), ""}}},
        {"empty line is a line end alone",
         {5, 3},
         [](TextScreen& s) { s.printLine(""); },
         {6, 1},
         0,
         {}},
        {"empty text at the pending wrap causes no line end",
         {5, 81},
         [](TextScreen& s) { s.printText(""); },
         {5, 81},
         0,
         {}},
        {"line end on row 24 scrolls rows 1 to 24 in the current colours, row 25 stays",
         {24, 7},
         [](TextScreen& s) {
             s.setBackground(6);
             s.lineEnd();
         },
         {24, 1},
         1,
         {{24, repeat(' ', 80), repeat('6', 80)}, {25, fullRow(25), repeat('1', 80)}},
         15,
         6},
        {"80-character line on row 24 scrolls once",
         {24, 1},
         [](TextScreen& s) { s.printLine(repeat('a', 80)); },
         {24, 1},
         1,
         {{23, repeat('a', 80), ""}}},
        {"line end on row 25 first moves to row 24",
         {25, 10},
         [](TextScreen& s) { s.lineEnd(); },
         {24, 1},
         1,
         {}},
        {"start-up on row 25 moves to row 24 and scrolls the viewport once",
         {1, 1},
         [](TextScreen& s) {
             s.startAt({25, 10});
         },
         {24, 10},
         1,
         {}},
        {"start-up elsewhere leaves the screen as found",
         {1, 1},
         [](TextScreen& s) {
             s.startAt({12, 30});
         },
         {12, 30},
         0,
         {}},
        {"clear with background 13 shows magenta on all 25 rows",
         {9, 9},
         [](TextScreen& s) {
             s.setBackground(13);
             s.clearScreen();
         },
         {1, 1},
         0,
         [] {
             std::vector<RowExpectation> rows;
             for (int r = 1; r <= kScreenRows; ++r)
                 rows.push_back({r, repeat(' ', 80), repeat('5', 80)});
             return rows;
         }(),
         15,
         13},
        {"background 8 shows black, 9 blue; setting a colour changes nothing on screen",
         {5, 1},
         [](TextScreen& s) {
             s.setBackground(8);
             s.printText("ab");
             s.setBackground(9);
             s.printText("c");
             s.setBackground(4);
         },
         {5, 4},
         0,
         {{5, "abc" + repeat('E', 77), "001" + repeat('1', 77)}},
         15,
         4},
    };
    return cases;
}

TEST(TextScreen, FollowsTheLayoutRules) {
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.name);
        TextScreen screen = preparedScreen(c.start);
        c.operations(screen);
        EXPECT_EQ(screen.getCursor(), (CursorPos{c.cursor.row, c.cursor.column}))
            << "cursor " << screen.getCursor().row << "," << screen.getCursor().column;
        EXPECT_EQ(screen.foreground(), c.foreground);
        EXPECT_EQ(screen.background(), c.background);
        EXPECT_EQ(screen.scrollsSinceRender(), c.scrolls);
        std::vector<std::string> expectedText;
        for (int r = 1; r <= kScreenRows; ++r) {
            const bool blank = r <= kViewportRows && r + c.scrolls > kViewportRows;
            expectedText.push_back(blank ? repeat(' ', 80) : fullRow(r < 25 ? r + c.scrolls : r));
        }
        const std::vector<std::string> backgrounds = screenBackgrounds(screen);
        for (const RowExpectation& row : c.rows) {
            expectedText[row.row - 1] = row.text;
            if (!row.backgrounds.empty()) {
                EXPECT_EQ(backgrounds[row.row - 1], row.backgrounds) << "row " << row.row;
            }
        }
        EXPECT_EQ(screenText(screen), expectedText);
    }
}

TEST(TextScreen, AttributeCombinesColoursWithBlinkForForegroundsFrom16) {
    struct Colours {
        int foreground, background;
        std::uint8_t attribute;
    };
    constexpr Colours kCases[] = {
        {7, 0, 0x07},   {15, 1, 0x1F}, {0, 7, 0x70},  {14, 9, 0x1E},
        {15, 15, 0x7F}, {16, 0, 0x80}, {20, 6, 0xE4}, {31, 13, 0xDF},
    };
    for (const Colours& c : kCases) {
        TextScreen screen;
        screen.setForeground(c.foreground);
        screen.setBackground(c.background);
        screen.printText("x");
        EXPECT_EQ(screen.cell(1, 1).attr, c.attribute) << c.foreground << " on " << c.background;
        EXPECT_EQ(screen.attribute(), c.attribute);
    }
}

TEST(TextScreen, StartsLightGreyOnBlack) {
    const TextScreen screen;
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_EQ(screen.attribute(), 0x07);
    EXPECT_EQ(screen.cell(25, 80), (ScreenCell{' ', 0x07}));
}

TEST(TextScreen, InvalidColourIsFatalError5AndKeepsTheColours) {
    struct Invalid {
        std::function<void(TextScreen&)> set;
        FaultSite site;
    };
    const Invalid kCases[] = {
        {[](TextScreen& s) { s.setBackground(16); }, FaultSite::backgroundColour},
        {[](TextScreen& s) { s.setBackground(-1); }, FaultSite::backgroundColour},
        {[](TextScreen& s) { s.setForeground(32); }, FaultSite::foregroundColour},
        {[](TextScreen& s) { s.setForeground(-1); }, FaultSite::foregroundColour},
    };
    for (const Invalid& c : kCases) {
        TextScreen screen;
        screen.setForeground(14);
        screen.setBackground(6);
        try {
            c.set(screen);
            ADD_FAILURE() << "no FatalError";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.errorNumber(), 5);
            EXPECT_EQ(error.site(), c.site);
        }
        EXPECT_EQ(screen.foreground(), 14);
        EXPECT_EQ(screen.background(), 6);
        EXPECT_EQ(screen.attribute(), 0x6E);
    }
}

// A question screen as the dialogue draws one: a colour bar, values, a long text, then
// scrolling on row 24 with the question background.
TEST(TextScreen, MixedSequenceOnTheLastViewportRows) {
    TextScreen screen = preparedScreen({22, 1});
    screen.setBackground(4);
    screen.printText(repeat('=', 80));  // ends in column 80: the wrap is pending
    screen.setBackground(1);
    screen.printText("P");              // row 23, column 1
    screen.printNumber(1500.0f);        // columns 2 to 7
    screen.printText(repeat('b', 70));  // columns 8 to 77
    screen.printNumber(12.5f);          // 6 characters, 3 columns left: row 24
    screen.setBackground(6);
    screen.printText(digits(100));  // does not fit: scrolls, then wraps and scrolls again
    screen.lineEnd();               // and once more

    EXPECT_EQ(screen.getCursor(), (CursorPos{24, 1}));
    EXPECT_EQ(screen.scrollsSinceRender(), 3);
    const std::vector<std::string> text = screenText(screen);
    const std::vector<std::string> backgrounds = screenBackgrounds(screen);
    EXPECT_EQ(text[17], fullRow(21));
    EXPECT_EQ(text[18], repeat('=', 80));
    EXPECT_EQ(backgrounds[18], repeat('4', 80));
    EXPECT_EQ(text[19], "P 1500 " + repeat('b', 70) + "WWW");
    EXPECT_EQ(text[20], " 12.5 " + repeat('X', 74));
    EXPECT_EQ(backgrounds[20], repeat('1', 80));
    EXPECT_EQ(text[21], digits(80));
    EXPECT_EQ(text[22], digits(100).substr(80) + repeat(' ', 60));
    EXPECT_EQ(text[23], repeat(' ', 80));
    for (int r = 22; r <= 24; ++r)
        EXPECT_EQ(backgrounds[r - 1], repeat('6', 80)) << r;
    EXPECT_EQ(text[24], fullRow(25));
}

TEST(TextScreen, ScrollsAreCountedUntilRendered) {
    TextScreen screen = preparedScreen({5, 1});
    screen.printText("x");
    screen.setCursor({24, 1});
    screen.lineEnd();
    screen.lineEnd();
    EXPECT_EQ(screen.scrollsSinceRender(), 2);

    screen.markRendered();
    EXPECT_EQ(screen.scrollsSinceRender(), 0);
    EXPECT_EQ(screen.cell(3, 1).ch, 'x');
}

TEST(TextScreen, CountsBellsUntilRendered) {
    TextScreen screen = preparedScreen({5, 5});
    screen.writeChar(7);
    screen.printText("\a\a");
    screen.bell();
    EXPECT_EQ(screen.bellsSinceRender(), 4);
    EXPECT_EQ(screen.getCursor(), (CursorPos{5, 5}));
    screen.markRendered();
    EXPECT_EQ(screen.bellsSinceRender(), 0);
}

TEST(TextScreen, ConsoleOutputMovesThroughRow25AndScrollsTheWholeScreen) {
    TextScreen screen = preparedScreen({24, 1});
    screen.consoleLineEnd();
    EXPECT_EQ(screen.getCursor(), (CursorPos{25, 1}));
    EXPECT_EQ(screen.scrollsSinceRender(), 0);

    screen.consoleWrite(digits(85));  // wraps at column 80 on row 25: the whole screen scrolls
    EXPECT_EQ(screen.getCursor(), (CursorPos{25, 6}));
    const std::vector<std::string> text = screenText(screen);
    EXPECT_EQ(text[0], fullRow(2));
    EXPECT_EQ(text[22], fullRow(24));
    EXPECT_EQ(text[23], digits(80));
    EXPECT_EQ(text[24], digits(85).substr(80) + repeat(' ', 75));
    EXPECT_EQ(screenBackgrounds(screen)[24], repeat('1', 80));

    screen.consoleLineEnd();
    EXPECT_EQ(screen.getCursor(), (CursorPos{25, 1}));
    EXPECT_EQ(screenText(screen)[23], digits(85).substr(80) + repeat(' ', 75));
}

std::string functionKeyLabels() {
    std::string row = repeat(' ', 80);
    for (int key = 1; key <= 10; ++key)
        row.replace((key - 1) * 8, std::to_string(key).size(), std::to_string(key));
    return row;
}

TEST(TextScreen, FunctionKeyRowIsShownDrawnAgainByAClearAndRemovedWhenHidden) {
    TextScreen screen = preparedScreen({24, 1});
    screen.setFunctionKeyRow(false);  // not shown: row 25 keeps what it holds
    EXPECT_EQ(screenText(screen)[24], fullRow(25));

    screen.setFunctionKeyRow(true);
    EXPECT_TRUE(screen.functionKeyRowShown());
    EXPECT_EQ(screenText(screen)[24], functionKeyLabels());

    screen.lineEnd();  // the viewport scrolls beneath it
    EXPECT_EQ(screenText(screen)[24], functionKeyLabels());

    screen.setBackground(3);
    screen.clearScreen();
    EXPECT_EQ(screenText(screen)[24], functionKeyLabels());
    EXPECT_EQ(screenBackgrounds(screen)[23], repeat('3', 80));

    screen.markRendered();
    screen.setFunctionKeyRow(false);
    EXPECT_FALSE(screen.functionKeyRowShown());
    EXPECT_EQ(screenText(screen)[24], repeat(' ', 80));
    EXPECT_EQ(screenBackgrounds(screen)[24], repeat('3', 80));

    screen.clearScreen();
    EXPECT_EQ(screenText(screen)[24], repeat(' ', 80));
}

TEST(TextScreen, ConsoleOutputReachingRow25RemovesTheFunctionKeyRow) {
    TextScreen screen = preparedScreen({24, 1});
    screen.setFunctionKeyRow(true);
    screen.consoleLineEnd();
    EXPECT_FALSE(screen.functionKeyRowShown());
    EXPECT_EQ(screenText(screen)[24], repeat(' ', 80));
    screen.consoleWrite("Premere");
    screen.consoleLineEnd();  // the whole screen scrolls: no label moves up with the text
    EXPECT_EQ(screenText(screen)[23], "Premere" + repeat(' ', 73));
}

// Records what a transcript writer is told.
class RecordingObserver : public ScreenObserver {
public:
    void rowLeft(const ScreenRow& row) override { events.push_back("left " + firstChars(row)); }
    void beforeClear(const ScreenRow& row) override {
        events.push_back("clear " + firstChars(row));
    }
    std::vector<std::string> events;

private:
    static std::string firstChars(const ScreenRow& row) {
        return {static_cast<char>(row[0].ch), static_cast<char>(row[1].ch)};
    }
};

TEST(TextScreen, ObserverHearsOfEveryRowLeftAndOfAClear) {
    TextScreen screen = preparedScreen({5, 1});
    RecordingObserver observer;
    screen.setObserver(&observer);
    screen.printLine("ab");
    screen.printText(repeat('c', 81));  // wraps once
    screen.clearScreen();
    EXPECT_THAT(observer.events, ::testing::ElementsAre("left ab", "left cc", "clear cG"));
}

// Text written at once lands exactly as written a character at a time: runs across the
// pending wrap, line ends and bells inside runs, long text that scrolls.
TEST(TextScreen, TextAtOnceIsTheSameAsCharacterByCharacter) {
    const std::string cases[] = {
        "",
        "abc",
        std::string(79, 'x') + "yz",
        std::string(80, 'x') + "\r" + std::string(3, 'y'),
        "a\ab\nc\rd",
        std::string(2000, 'q'),
        std::string("\x01\x7f\xff") + std::string(90, ' ') + "end",
        // Around sixteen, and a line end or bell at or past the last whole sixteen.
        std::string(15, 'a'),
        std::string(16, 'b'),
        std::string(17, 'c'),
        std::string(17, 'd') + "\n" + std::string(14, 'e'),
        std::string(16, 'f') + "\r" + std::string(15, 'g'),
        std::string(30, 'h') + "\a",
        // Glyphs with codes below the line ends' among sixteen, and after sixteen of others.
        std::string(20, 'i') + "\x01\x0b" + std::string(40, 'j') + "\a" + std::string(20, 'k'),
        std::string("\x0e\x1f") + std::string(30, 'l') + "\x0c\r" + std::string(17, 'm'),
    };
    for (const std::string& text : cases) {
        for (const int column : {1, 70, 80}) {
            TextScreen atOnce;
            TextScreen oneByOne;
            for (TextScreen* s : {&atOnce, &oneByOne}) {
                s->setForeground(14);
                s->setCursor({23, column});
            }
            atOnce.writeText(text);
            for (char c : text)
                oneByOne.writeChar(static_cast<std::uint8_t>(c));
            for (int row = 1; row <= kScreenRows; ++row)
                EXPECT_EQ(atOnce.row(row), oneByOne.row(row)) << text.size() << " at " << column;
            EXPECT_EQ(atOnce.getCursor(), oneByOne.getCursor());
            EXPECT_EQ(atOnce.scrollsSinceRender(), oneByOne.scrollsSinceRender());
            EXPECT_EQ(atOnce.bellsSinceRender(), oneByOne.bellsSinceRender());
        }
    }
}

}  // namespace
}  // namespace veldran
