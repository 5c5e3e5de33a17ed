#include "console/program_end.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/message_table.h"
#include "console/text_screen.h"
#include "support/fakes.h"
#include "support/screen_dump.h"

namespace veldran {
namespace {

using testing::FakeDisplay;
using testing::FakeKeySource;
using testing::rowText;

constexpr const char* kPowerReport =
    "Chiamata di funzione non lecita nel modulo VELDRAN  all'indirizzo 0001:0010";
constexpr const char* kKeyPrompt = "Premere un tasto per tornare al sistema";

struct EndRun {
    explicit EndRun(bool inputRedirected = false, bool outputRedirected = false)
        : keys(inputRedirected), display(outputRedirected) {}

    // Runs an end and gives the status it carried out.
    template <typename End>
    int run(End end) {
        try {
            end(programEnd);
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.exitStatus(), 0);
            return exit.endStatus;
        }
        ADD_FAILURE() << "the end returned";
        return -1;
    }

    TextScreen screen;
    FakeKeySource keys;
    FakeDisplay display;
    std::vector<std::chrono::milliseconds> pauses;
    ProgramEnd programEnd{screen, keys, display, [this](auto d) { pauses.push_back(d); }};
};

TEST(ProgramEnd, FatalReportFollowsTheAnswerAfterOneEmptyRowThenAsksForAKey) {
    EndRun end;
    end.screen.printLine("  12");
    end.keys.afterDiscard(Key::character('x'));
    CursorShape shapeAtKey = CursorShape::hidden;
    std::string rowAtKey;
    end.keys.onNextKey = [&] {
        shapeAtKey = end.display.lastCursor;
        rowAtKey = rowText(end.screen, 5);
    };

    EXPECT_EQ(
        end.run([](ProgramEnd& p) { p.reportFatalError(FatalError(5, FaultSite::powerDbw)); }), 5);

    EXPECT_EQ(rowText(end.screen, 1), "  12");
    EXPECT_EQ(rowText(end.screen, 2), "");
    EXPECT_EQ(rowText(end.screen, 3), kPowerReport);
    EXPECT_EQ(rowText(end.screen, 4), "");
    EXPECT_EQ(rowText(end.screen, 5), kKeyPrompt);
    EXPECT_EQ(end.screen.getCursor(), (CursorPos{6, 1}));
    EXPECT_EQ(rowAtKey, kKeyPrompt);
    EXPECT_EQ(shapeAtKey, CursorShape::underline);
    EXPECT_EQ(end.pauses, std::vector{std::chrono::milliseconds(300)});
    EXPECT_EQ(end.keys.pending(), 0u);
    EXPECT_EQ(end.display.restores, 1);
    EXPECT_EQ(end.display.lastCursor, CursorShape::hidden);
}

TEST(ProgramEnd, KeysTypedDuringThePauseAreDiscarded) {
    EndRun end;
    ProgramEnd programEnd(end.screen, end.keys, end.display,
                          [&](std::chrono::milliseconds) { end.keys.type("ab"); });
    end.keys.afterDiscard(Key::character('z'));

    EXPECT_THROW(programEnd.reportFatalError(6, "0002:0080"), ProgramExit);
    // 'z' ended the program; had "ab" been kept, 'a' would have and 'b' would be left.
    EXPECT_EQ(end.keys.pending(), 0u);
    EXPECT_EQ(end.keys.discards(), 1);
}

TEST(ProgramEnd, InterruptionStandsRightAfterTheTypedText) {
    EndRun end;
    end.screen.printText(" POTENZA? 12");
    end.keys.type("34");  // typed ahead, lost
    end.keys.afterDiscard(Key::character('x'));

    EXPECT_EQ(end.run([](ProgramEnd& p) { p.interruptProgram(); }), kMessageInterrupted);

    EXPECT_EQ(rowText(end.screen, 1), " POTENZA? 12*Interruzione*");
    EXPECT_EQ(rowText(end.screen, 2), kKeyPrompt);
    EXPECT_EQ(end.screen.getCursor(), (CursorPos{3, 1}));
    EXPECT_EQ(end.keys.pending(), 0u);
}

TEST(ProgramEnd, ReportOnTheLastRowsScrollsTheWholeScreenAndKeepsItsLayout) {
    EndRun end;
    end.screen.setFunctionKeyRow(true);
    end.screen.startAt({24, 1});
    end.screen.printLine("  12");  // the answer goes up to row 23
    end.keys.afterDiscard(Key::character('x'));

    end.run([](ProgramEnd& p) { p.reportFatalError(5, "0001:0010"); });

    EXPECT_EQ(rowText(end.screen, 20), "  12");
    EXPECT_EQ(rowText(end.screen, 21), "");
    EXPECT_EQ(rowText(end.screen, 22), kPowerReport);
    EXPECT_EQ(rowText(end.screen, 23), "");
    EXPECT_EQ(rowText(end.screen, 24), kKeyPrompt);
    EXPECT_EQ(rowText(end.screen, 25), "");
    EXPECT_FALSE(end.screen.functionKeyRowShown());
    EXPECT_EQ(end.screen.getCursor(), (CursorPos{25, 1}));
}

TEST(ProgramEnd, NoKeyIsAskedForWhenInputOrOutputIsRedirected) {
    for (const auto& [input, output] : {std::pair{true, false}, {false, true}, {true, true}}) {
        EndRun end(input, output);
        end.keys.type("x");
        end.run([](ProgramEnd& p) { p.reportFatalError(62, "0011:0010"); });
        EXPECT_EQ(rowText(end.screen, 2),
                  "Input oltre la fine del file nel modulo VELDRAN  "
                  "all'indirizzo 0011:0010");
        EXPECT_EQ(rowText(end.screen, 3), "");
        EXPECT_EQ(end.screen.getCursor(), (CursorPos{3, 1}));
        EXPECT_EQ(end.keys.pending(), 1u) << input << output;
        EXPECT_TRUE(end.pauses.empty());
        EXPECT_EQ(end.display.restores, 1);
    }
}

TEST(ProgramEnd, UnknownErrorNumberIsReportedAsUndisplayable) {
    EndRun end(true);
    end.run([](ProgramEnd& p) { p.reportFatalError(99, "0001:0010"); });
    EXPECT_EQ(rowText(end.screen, 2),
              "Errore non visualizzabile nel modulo VELDRAN  all'indirizzo 0001:0010");
}

TEST(ProgramEnd, OrderlyEndWritesNothingAndRemovesTheKeyRow) {
    EndRun end;
    end.screen.printLine("Arrivederci");
    end.screen.setFunctionKeyRow(true);
    end.keys.type("x");

    EXPECT_EQ(end.run([](ProgramEnd& p) { p.endProgram(); }), 0);

    EXPECT_EQ(rowText(end.screen, 1), "Arrivederci");
    EXPECT_EQ(rowText(end.screen, 2), "");
    EXPECT_EQ(rowText(end.screen, 25), "");
    EXPECT_FALSE(end.screen.functionKeyRowShown());
    EXPECT_EQ(end.screen.getCursor(), (CursorPos{2, 1}));
    EXPECT_EQ(end.keys.pending(), 1u);
    EXPECT_EQ(end.display.restores, 1);
}

}  // namespace
}  // namespace veldran
