#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "e2e/model_run.h"
#include "e2e/redirected_run.h"
#include "e2e/terminal_run.h"

namespace veldran::e2e {
namespace {

constexpr char kPowerPrompt[] = " QUAL E' LA POTENZA DEL TRASMETTITORE (W) ?";

bool exitedWithZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool rawMode(const termios& t) {
    return (t.c_lflag & (ISIG | ICANON | ECHO | IEXTEN)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0;
}

// Started and asking for the power, its keyboard in raw mode.
void startUp(TerminalRun& run) {
    ASSERT_EQ(run.waitForScreen(runModel({}).screen), "");
    ASSERT_TRUE(run.waitUntil([&] { return rawMode(run.settingsNow()); }));
}

// The terminal given back: its settings as before, the cursor shown.
void expectGivenBack(const TerminalRun& run) {
    EXPECT_EQ(settingsDifference(run.settingsBefore(), run.settingsNow()), "");
    EXPECT_TRUE(run.cursorVisible());
}

// Each way out runs with 24-bit colours and with the 256-colour palette (xterm-256color's
// entry, without COLORTERM).
class WaysOut : public ::testing::TestWithParam<bool> {
protected:
    RunOptions options() const {
        RunOptions o;
        o.trueColour = GetParam();
        return o;
    }
};

INSTANTIATE_TEST_SUITE_P(ColourModes, WaysOut, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "truecolor" : "palette256"; });

TEST_P(WaysOut, FatalErrorReportAsksForAKeyAndGivesTheTerminalBack) {
    TerminalRun run(options());
    startUp(run);
    Typing typed;
    for (const char* answer : {"-100", "3", "7.2", "1", "0.5", "0.2", "0"})
        typed.line(answer);
    run.send(typed.bytes);
    ASSERT_TRUE(run.waitUntil([&] {
        return run.rowText(25) == "Premere un tasto per tornare al sistema";
    })) << run.rowText(25);
    EXPECT_EQ(run.rowText(23).rfind(
                  "Chiamata di funzione non lecita nel modulo VELDRAN  all'indirizzo ", 0),
              0u)
        << run.rowText(23);
    const auto status = run.pressUntilExit("x");
    EXPECT_TRUE(exitedWithZero(status));
    const ModelRun model = runModel(typed.text("x").keys);
    ASSERT_TRUE(model.ended);
    EXPECT_EQ(run.differences(model.screen, kScreenRows, kScreenColumns), "");
    EXPECT_EQ(run.cursor(), model.screen.getCursor());
    expectGivenBack(run);
}

// Each signal that ends the program: the terminal back, then the signal's own end.
TEST_P(WaysOut, EndingSignalsGiveTheTerminalBackFirst) {
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
        SCOPED_TRACE(strsignal(signal));
        TerminalRun run(options());
        startUp(run);
        run.signal(signal);
        const auto status = run.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal);
        expectGivenBack(run);
    }
}

TEST_P(WaysOut, ResumeAfterAStopTakesRawModeAgainAndRepaints) {
    TerminalRun run(options());
    startUp(run);
    run.signal(SIGSTOP);
    ASSERT_TRUE(run.waitForStop());
    // Meanwhile the shell takes the terminal back and writes on it.
    run.setSettings(run.settingsBefore());
    run.writeAsShell("\x1b[H\x1b[2J$ fg\r\n");
    ASSERT_TRUE(run.waitUntil([&] { return run.rowText(1) == "$ fg"; }));
    run.signal(SIGCONT);
    EXPECT_TRUE(run.waitUntil([&] { return rawMode(run.settingsNow()); }));
    EXPECT_EQ(run.waitForScreen(runModel({}).screen), "");
    run.send("\x03");
    ASSERT_TRUE(run.waitUntil([&] {
        return run.rowText(24) == kPowerPrompt + std::string(" *Interruzione*");
    })) << run.rowText(24);
    EXPECT_TRUE(exitedWithZero(run.pressUntilExit("x")));
    expectGivenBack(run);
}

TEST_P(WaysOut, EndOfRedirectedInputOnATerminalReportsError62) {
    const TemporaryFile answers("100\n3\n");
    RunOptions o = options();
    o.inputFile = answers.path();
    TerminalRun run(o);
    const auto status = run.waitForExit();
    EXPECT_TRUE(exitedWithZero(status));
    bool reported = false;
    for (int r = 1; r <= kScreenRows; ++r)
        reported |=
            run.rowText(r).rfind("Input oltre la fine del file nel modulo VELDRAN ", 0) == 0;
    EXPECT_TRUE(reported);
    expectGivenBack(run);
}

// With input from a pipe and the screen on a terminal, the terminal keeps its signals and
// Ctrl+C there is the interruption.
TEST_P(WaysOut, SigintInterruptsWhenInputIsRedirected) {
    const TemporaryFifo temporaryFifo;
    const std::string& fifo = temporaryFifo.path();
    ASSERT_FALSE(fifo.empty());
    // Held open for writing and never closed before the end, so input never ends.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    RunOptions o = options();
    o.inputFile = fifo;
    {
        TerminalRun run(o);
        ASSERT_EQ(run.waitForScreen(runModel({}).screen), "");
        ASSERT_TRUE(run.waitUntil([&] {
            const termios now = run.settingsNow();
            return (now.c_lflag & (ECHO | ICANON)) == 0 && (now.c_lflag & ISIG) != 0;
        }));
        ASSERT_EQ(::write(writer, "12", 2), 2);
        run.pump(std::chrono::milliseconds(100));
        run.signal(SIGINT);
        EXPECT_TRUE(exitedWithZero(run.waitForExit()));
        EXPECT_EQ(run.rowText(24), kPowerPrompt + std::string(" 12*Interruzione*"));
        expectGivenBack(run);
    }
    ::close(writer);
}

}  // namespace
}  // namespace veldran::e2e
