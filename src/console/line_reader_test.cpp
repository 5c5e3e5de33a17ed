#include "console/line_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/message_table.h"
#include "console/program_end.h"
#include "console/text_screen.h"
#include "support/console_rig.h"
#include "support/fakes.h"
#include "support/screen_dump.h"

namespace veldran {
namespace {

using testing::ConsoleRig;
using testing::FakeDisplay;
using testing::FakeKeySource;
using testing::rowText;

Key named(KeyName name, std::uint8_t code = 0) {
    return Key::named(name, code);
}

// Keys written as text: plain characters, "{Name}" for a named key, "{^X}" for a control code.
std::vector<Key> keysOf(std::string_view script) {
    static const std::map<std::string, Key, std::less<>> kNames{
        {"Left", named(KeyName::left)},
        {"Right", named(KeyName::right)},
        {"Up", named(KeyName::up)},
        {"Down", named(KeyName::down)},
        {"Home", named(KeyName::home)},
        {"End", named(KeyName::end)},
        {"Ins", named(KeyName::insert)},
        {"Del", named(KeyName::del)},
        {"PgUp", named(KeyName::pageUp)},
        {"PgDn", named(KeyName::pageDown)},
        {"CtrlLeft", named(KeyName::ctrlLeft)},
        {"CtrlRight", named(KeyName::ctrlRight)},
        {"CtrlHome", named(KeyName::ctrlHome)},
        {"CtrlEnd", named(KeyName::ctrlEnd)},
        {"CtrlPgUp", named(KeyName::ctrlPageUp)},
        {"CtrlPgDn", named(KeyName::ctrlPageDown)},
        {"ShiftTab", named(KeyName::shiftTab)},
        {"CtrlPrtSc", named(KeyName::ctrlPrtSc)},
        {"Break", named(KeyName::ctrlBreak)},
        {"F1", named(KeyName::function, 1)},
        {"F12", named(KeyName::function, 12)},
        {"ShiftF1", named(KeyName::modifiedFunction, 1)},
        {"AltA", named(KeyName::altKey, 'A')},
        {"Euro", named(KeyName::unmappable)},
        {"Other", named(KeyName::other)},
        {"Esc", Key::character(27)},
        {"Tab", Key::character(9)},
        {"BS", Key::character(8)},
        {"Enter", Key::character(13)},
    };
    std::vector<Key> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            keys.push_back(Key::character(static_cast<std::uint8_t>(script[i])));
            continue;
        }
        const std::size_t close = script.find('}', i);
        const std::string_view name = script.substr(i + 1, close - i - 1);
        if (name.size() == 2 && name[0] == '^') {
            keys.push_back(Key::character(static_cast<std::uint8_t>(name[1] & 0x1F)));
        } else {
            EXPECT_TRUE(kNames.count(name)) << name;
            keys.push_back(kNames.find(name)->second);
        }
        i = close;
    }
    return keys;
}

// A console with scripted keys; a key prompt at the end is answered at once.
struct Rig {
    explicit Rig(bool redirected = false) : keys(redirected) {
        keys.afterDiscard(Key::character('x'));
    }
    Rig& script(std::string_view text) {
        for (Key k : keysOf(text))
            keys.key(k);
        return *this;
    }
    int bells() const { return display.bells + screen.bellsSinceRender(); }
    // Runs an end of the program and gives the status it carried out.
    template <typename Read>
    int endOf(Read read) {
        try {
            read(reader);
        } catch (const ProgramExit& exit) {
            return exit.endStatus;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

    FakeKeySource keys;
    FakeDisplay display;
    ConsoleRig console{keys, display};
    TextScreen& screen = console.screen;
    LineReader& reader = console.reader;
};

struct EditCase {
    const char* keys;  // Enter is added
    std::string line;
    const char* row;  // row 1 after the prompt "P? " and the echo
    int column;       // the cursor's column when Enter was pressed
};

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, GivesTheLineAndTheScreen) {
    const EditCase& c = GetParam();
    Rig con;
    con.screen.printText("P? ");
    con.script(c.keys).script("{Enter}");
    EXPECT_EQ(con.reader.readLine(), c.line) << c.keys;
    EXPECT_EQ(rowText(con.screen, 1), c.row) << c.keys;
    EXPECT_EQ(con.screen.getCursor(), (CursorPos{1, c.column})) << c.keys;
    EXPECT_EQ(con.bells(), 0) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"abc", "abc", "P? abc", 7}, EditCase{"abc{Left}{Left}x", "axc", "P? axc", 6},
        EditCase{"abc{Left}{Left}{Ins}x", "axbc", "P? axbc", 6},
        EditCase{"abc{Left}{Left}{^R}xy{^R}z", "axyzc", "P? axyzc", 8},
        EditCase{"abc{Left}{Ins}{Left}x", "axc", "P? axc", 6},  // a cursor key ends insert
        EditCase{"ab{Home}{Ins}{^J}x", "xb", "P? xb", 5},
        EditCase{"ab{Home}{Ins}{F1}{Other}x", "xab", "P? xab", 5},
        EditCase{"abc{BS}", "ab", "P? ab", 6}, EditCase{"abc{Left}{BS}", "ac", "P? ac", 5},
        EditCase{"abc{Home}{BS}", "bc", "P? bc", 4}, EditCase{"{BS}{Del}", "", "P?", 4},
        EditCase{"abcdef{Home}{Del}{Del}", "cdef", "P? cdef", 4},
        EditCase{"abc{Del}", "abc", "P? abc", 7},
        EditCase{"abcdef{Home}{Right}{Ins}xy", "axybcdef", "P? axybcdef", 7},
        EditCase{"S{Right}", "S ", "P? S", 6}, EditCase{"S{Right}{Right}T", "S  T", "P? S  T", 8},
        EditCase{"abc{Esc}", "", "P?", 4}, EditCase{"abc{Left}{Esc}x", "x", "P? x", 5},
        EditCase{"abc{^U}", "", "P?", 4},
        EditCase{"abcdef{Left}{Left}{Left}{CtrlEnd}", "abc", "P? abc", 7},
        EditCase{"abcdef{Left}{Left}{^E}", "abcd", "P? abcd", 8},
        EditCase{"abc{Home}{End}x", "abcx", "P? abcx", 8},
        EditCase{"abc{^K}x{^N}y", "xbcy", "P? xbcy", 8},
        EditCase{"abc{^]}{^]}x{^\\}y", "axcy", "P? axcy", 8},
        EditCase{"{Tab}x", "        x", "P?         x", 13},
        EditCase{"abc{Tab}x", "abc     x", "P? abc     x", 13},
        EditCase{"abcdefghij{Home}{Tab}", "        ij", "P?         ij", 12},
        EditCase{"ab{Home}{Ins}{Tab}", "        ab", "P?         ab", 12},
        EditCase{"one two three{CtrlLeft}x", "one two xhree", "P? one two xhree", 13},
        EditCase{"one two three{CtrlLeft}{CtrlLeft}x", "one xwo three", "P? one xwo three", 9},
        EditCase{"one two{Home}{CtrlRight}x", "one xwo", "P? one xwo", 9},
        EditCase{"one two{Home}{CtrlRight}{CtrlRight}x", "one twox", "P? one twox", 12},
        EditCase{"a,,b{^B}{^B}x", "x,,b", "P? x,,b", 5},
        EditCase{"ab-c{Home}{^F}x", "ab-x", "P? ab-x", 8}, EditCase{"--{^B}x", "x-", "P? x-", 5},
        EditCase{"--{Home}{^F}x", "--x", "P? --x", 7}, EditCase{"{^A}{^Z}", "\x01\x1A", "P? ☺→", 6},
        EditCase{"\x82\x8A", "\x82\x8A", "P? éè", 6}));

TEST(LineEditingBells, BellKeysOnlySoundTheBell) {
    for (const char* key : {"{^G}", "{^L}", "{^^}", "{^_}", "{^@}", "{Up}", "{Down}", "{CtrlHome}",
                            "{PgUp}", "{PgDn}", "{CtrlPgUp}", "{CtrlPgDn}", "{ShiftTab}",
                            "{CtrlPrtSc}", "{AltA}", "{ShiftF1}", "{Euro}"}) {
        Rig con;
        con.script("ab{Home}{Ins}").script(key).script("c{Enter}");
        EXPECT_EQ(con.reader.readLine(), "cab") << key;  // insert mode kept
        EXPECT_EQ(rowText(con.screen, 1), "cab") << key;
        EXPECT_EQ(con.bells(), 1) << key;
    }
}

TEST(LineEditingWrap, EditsAnAnswerThatWrapsOntoTheNextRow) {
    Rig con;
    con.screen.printText("P? ");
    con.script(std::string(80, 'a') + "{Home}{Ins}xy{End}{BS}{Enter}");
    EXPECT_EQ(con.reader.readText("", PromptStyle::asStored),
              std::string("xy") + std::string(79, 'a'));
    EXPECT_EQ(rowText(con.screen, 1), std::string("P? xy") + std::string(75, 'a'));
    EXPECT_EQ(rowText(con.screen, 2), std::string(4, 'a'));
}

TEST(LineEditingWrap, NextOutputFollowsTheRowWhereEnterWasPressed) {
    Rig con;
    con.script(std::string(80, 'a') + "{Home}{Enter}");
    con.reader.readText("P", PromptStyle::withQuestionMark);
    con.screen.printText("X");
    EXPECT_EQ(rowText(con.screen, 1), std::string("P? ") + std::string(77, 'a'));
    EXPECT_EQ(rowText(con.screen, 2), "Xaa");
}

TEST(LineEditingWrap, AnswerOnTheLastRowScrollsAndStaysEditable) {
    Rig con;
    con.screen.startAt({24, 1});
    // 77 characters fill row 24 and leave the wrap pending; "yz" then wraps and scrolls.
    con.script(std::string(77, 'a') + "{BS}yz{Home}X{Enter}");
    EXPECT_EQ(con.reader.readText("P", PromptStyle::withQuestionMark),
              std::string("X") + std::string(75, 'a') + "yz");
    EXPECT_EQ(rowText(con.screen, 23), std::string("P? X") + std::string(75, 'a') + "y");
    EXPECT_EQ(rowText(con.screen, 24), "z");
    // Enter was pressed on the first row of the answer: the line end needs no scroll.
    EXPECT_EQ(con.screen.getCursor(), (CursorPos{24, 1}));
}

TEST(LineEditingWrap, AnswerEndingInColumn80LeavesTheWrapPending) {
    Rig con;
    con.screen.startAt({24, 1});
    con.script(std::string(80, 'a') + "{Left}{Right}{Enter}");
    con.reader.readLine();
    EXPECT_EQ(con.screen.getCursor(), (CursorPos{24, 81}));
    EXPECT_EQ(con.screen.scrollsSinceRender(), 0);
}

TEST(LineEditingKeyRow, CtrlTShowsAndHidesTheFunctionKeyRowOnly) {
    Rig con;
    con.script("ab{Home}{Ins}{^T}x{Enter}");
    EXPECT_EQ(con.reader.readLine(), "xab");
    EXPECT_TRUE(con.screen.functionKeyRowShown());
    EXPECT_EQ(con.screen.cell(25, 1).ch, '1');
    EXPECT_EQ(con.screen.cell(25, 9).ch, '2');
    EXPECT_EQ(con.screen.cell(25, 73).ch, '1');
    EXPECT_EQ(con.screen.cell(25, 74).ch, '0');

    con.script("{^T}{Enter}");
    con.reader.readLine();
    EXPECT_FALSE(con.screen.functionKeyRowShown());
    EXPECT_EQ(rowText(con.screen, 25), "");
}

TEST(LineEditingDisplay, ShowsTheScreenBeforeWaitingWithTheCursorOfTheMode) {
    Rig con;
    con.keys.typeSlowly("ab").typedLater().key(named(KeyName::insert));
    con.keys.typeSlowly("c").typedLater().key(Key::character(13));
    std::vector<CursorShape> shapes;
    con.keys.onNextKey = [&] { shapes.push_back(con.display.lastCursor); };
    con.reader.readLine();
    using S = CursorShape;
    EXPECT_EQ(shapes, (std::vector{S::underline, S::underline, S::underline, S::block, S::block}));
    EXPECT_EQ(con.display.presents, 5);
}

TEST(LineEditingDisplay, TypeAheadIsTakenWithoutShowingTheScreenInBetween) {
    Rig con;
    con.keys.line("25");  // typed while the screen was still being drawn
    con.screen.printLine("titolo");
    EXPECT_EQ(con.reader.readNumber("P", PromptStyle::withQuestionMark), 25);
    EXPECT_EQ(rowText(con.screen, 2), "P? 25");
    EXPECT_EQ(con.display.presents, 0);
}

// Keys come in bursts: the first of each is typed after the editor caught up, the rest are
// already waiting behind it.
struct BurstCase {
    std::vector<int> bursts;
    std::size_t length;
    int bells;
};

class LineLimit : public ::testing::TestWithParam<BurstCase> {};

TEST_P(LineLimit, HoldsAtMost255CharactersAndRefusesWholeBatches) {
    Rig con;
    char c = 'a';
    for (int burst : GetParam().bursts) {
        con.keys.typedLater();
        for (int i = 0; i < burst; ++i, c = c == 'z' ? 'a' : c + 1) {
            con.keys.key(Key::character(static_cast<std::uint8_t>(c)));
        }
    }
    con.keys.typedLater().key(Key::character(13));
    const std::string line = con.reader.readLine();
    EXPECT_EQ(line.size(), GetParam().length);
    EXPECT_EQ(con.bells(), GetParam().bells);
}

std::vector<int> slowly(int count, std::vector<int> thenBursts = {}) {
    std::vector<int> bursts(count, 1);
    bursts.insert(bursts.end(), thenBursts.begin(), thenBursts.end());
    return bursts;
}

INSTANTIATE_TEST_SUITE_P(Bursts, LineLimit,
                         ::testing::Values(BurstCase{slowly(255), 255, 0},
                                           BurstCase{slowly(256), 255, 1},
                                           BurstCase{slowly(258), 255, 3}, BurstCase{{256}, 240, 1},
                                           BurstCase{slowly(250, {5}), 255, 0},
                                           BurstCase{slowly(250, {6}), 250, 1},
                                           BurstCase{slowly(200, {60}), 248, 1},
                                           BurstCase{slowly(250, {6, 5}), 255, 1}));

TEST(LineLimitBlanks, BlanksOfTabAndRightCountTowardsTheLimit) {
    Rig con;
    con.keys.typeSlowly(std::string(252, 'a'));
    con.script("{Tab}{Right}{Left}{Right}{Enter}");
    EXPECT_EQ(con.reader.readLine(), std::string(252, 'a') + "   ");
    EXPECT_EQ(con.bells(), 2);  // the fourth blank of Tab, and Right at the end of a full line
}

TEST(LineReaderPrompt, WritesThePromptWithOrWithoutTheQuestionMark) {
    Rig con;
    con.script("S{Enter}S{Enter}S{Enter}");
    con.reader.readText("Ancora (S/N): ", PromptStyle::withQuestionMark);
    con.reader.readText(" INCLUDI GLI EFFETTI DI TERRA (S/N)", PromptStyle::withQuestionMark);
    con.reader.readText(" QUAL E' IL GUADAGNO D'ANTENNA (dBi) ? ", PromptStyle::asStored);
    EXPECT_EQ(rowText(con.screen, 1), "Ancora (S/N): ? S");
    EXPECT_EQ(rowText(con.screen, 2), " INCLUDI GLI EFFETTI DI TERRA (S/N)? S");
    EXPECT_EQ(rowText(con.screen, 3), " QUAL E' IL GUADAGNO D'ANTENNA (dBi) ? S");
}

TEST(LineReaderPrompt, PromptIsSplitAtColumn80) {
    Rig con;
    con.screen.printText(std::string(74, '-'));
    con.script("5{Enter}");
    con.reader.readNumber("ABCDEFGHIJ", PromptStyle::withQuestionMark);
    EXPECT_EQ(rowText(con.screen, 1), std::string(74, '-') + "ABCDEF");
    EXPECT_EQ(rowText(con.screen, 2), "GHIJ? 5");
}

TEST(LineReaderAnswers, EditedAnswersConvertByTheirRules) {
    Rig con;
    con.script("S{Right}{Enter}5{Right}{Enter}7{Esc}{Enter}xy{^U}{Enter}");
    EXPECT_EQ(con.reader.readText("P", PromptStyle::withQuestionMark), "S");
    EXPECT_EQ(con.reader.readNumber("P", PromptStyle::withQuestionMark), 5);
    EXPECT_EQ(con.reader.readNumber("P", PromptStyle::withQuestionMark), 0);
    EXPECT_EQ(con.reader.readText("P", PromptStyle::withQuestionMark), "");
}

struct RefusalCase {
    const char* answer;
    std::vector<std::string> rows;  // from the refused answer to the accepted one
};

class LineReaderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LineReaderRefusal, AsksAgainBelowTheRefusedAnswer) {
    const RefusalCase& c = GetParam();
    for (int startRow : {1, 24}) {
        Rig con;
        con.screen.startAt({startRow, 1});
        con.script(c.answer).script("{Enter}25{Enter}");
        EXPECT_EQ(con.reader.readNumber("P", PromptStyle::withQuestionMark), 25);
        // At row 24 every line end scrolls, and the rows end just above the cursor's row.
        const int last = startRow == 1 ? static_cast<int>(c.rows.size()) : 23;
        const int first = last - static_cast<int>(c.rows.size()) + 1;
        for (int r = first; r <= last; ++r) {
            EXPECT_EQ(rowText(con.screen, r), c.rows[r - first]) << c.answer << " row " << r;
        }
        EXPECT_EQ(con.screen.getCursor(), (CursorPos{startRow == 1 ? last + 1 : 24, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LineReaderRefusal,
    ::testing::Values(RefusalCase{"1,5", {"P? 1,5", "", "Ricominciare da capo", "P? 25"}},
                      RefusalCase{"12abc", {"P? 12abc", "", "Ricominciare da capo", "P? 25"}},
                      RefusalCase{"1E39",
                                  {"P? 1E39", "", "Overflow", "Ricominciare da capo", "P? 25"}},
                      RefusalCase{"1.5%",
                                  {"P? 1.5%", "", "Mancata corrispondenza dei tipi",
                                   "Ricominciare da capo", "P? 25"}}));

TEST(LineReaderRefusalText, RefusedTextIsAskedAgain) {
    Rig con;
    con.script("S,N{Enter}\"S\"x{Enter}s{Enter}");
    EXPECT_EQ(con.reader.readText("Ancora (S/N): ", PromptStyle::withQuestionMark), "s");
    EXPECT_EQ(rowText(con.screen, 1), "Ancora (S/N): ? S,N");
    EXPECT_EQ(rowText(con.screen, 3), "Ricominciare da capo");
    EXPECT_EQ(rowText(con.screen, 4), "Ancora (S/N): ? \"S\"x");
    EXPECT_EQ(rowText(con.screen, 7), "Ancora (S/N): ? s");
}

TEST(LineReaderEnd, CtrlCAndCtrlBreakInterruptAfterTheTypedText) {
    for (const char* key : {"{^C}", "{Break}"}) {
        Rig con;
        con.script("12{Home}{Ins}").script(key).script("34{Enter}");
        EXPECT_EQ(con.endOf([](LineReader& r) {
            r.readNumber(" POTENZA", PromptStyle::withQuestionMark);
        }),
                  kMessageInterrupted)
            << key;
        EXPECT_EQ(rowText(con.screen, 1), " POTENZA? 12*Interruzione*") << key;
        EXPECT_EQ(rowText(con.screen, 2), "Premere un tasto per tornare al sistema") << key;
        EXPECT_EQ(con.keys.pending(), 0u) << key;  // "34" discarded, the prompt's key read
    }
}

TEST(LineReaderEnd, EndOfInputMidLineReportsError62WithoutAKeyPrompt) {
    Rig con(true);
    con.screen.printText("P? ");
    con.script(std::string(80, 'a') + "{Home}");  // the cursor back on the first row
    EXPECT_EQ(con.endOf([](LineReader& r) { r.readLine(); }), errorInputPastEnd);
    EXPECT_EQ(rowText(con.screen, 2), "aaa");
    EXPECT_EQ(rowText(con.screen, 3),
              "Input oltre la fine del file nel modulo VELDRAN  all'indirizzo 0011:0010");
    EXPECT_EQ(rowText(con.screen, 4), "");
    EXPECT_EQ(con.screen.getCursor(), (CursorPos{4, 1}));
    EXPECT_EQ(con.keys.discards(), 0);
}

}  // namespace
}  // namespace veldran
