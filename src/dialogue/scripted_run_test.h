#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "support/console_rig.h"
#include "support/fakes.h"
#include "support/screen_dump.h"

namespace veldran::testing {

// The whole program in memory, fed one answer line per question, with the screen as it
// stood when each answer was awaited.
struct ScriptedRun {
    // atQuestion[i]: the screen when the first key of answer i was asked for; the entry
    // after the last answer is the question that found the script at its end.
    std::vector<std::optional<TextScreen>> atQuestion;
    TextScreen finalScreen;
    int endStatus = -1;

    const TextScreen& question(std::size_t i) const { return atQuestion.at(i).value(); }
    std::string fixtureAt(std::size_t i) const { return screenFixture(question(i)); }
};

inline ScriptedRun runScript(const std::vector<std::string>& answers) {
    ScriptedRun run;
    run.atQuestion.resize(answers.size() + 1);
    FakeKeySource keys;
    FakeDisplay display;
    ConsoleRig console(keys, display);
    const TextScreen& screen = console.screen;

    // Keys still queued when answer i starts -> i.
    std::map<std::size_t, std::size_t> answerStartingAt;
    std::size_t queued = 0;
    for (const std::string& answer : answers)
        queued += answer.size() + 1;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        answerStartingAt[queued] = i;
        queued -= answers[i].size() + 1;
        keys.line(answers[i]);
    }
    answerStartingAt[0] = answers.size();
    keys.onNextKey = [&] {
        auto found = answerStartingAt.find(keys.pending());
        if (found != answerStartingAt.end() && !run.atQuestion[found->second]) {
            run.atQuestion[found->second] = screen;
        }
    };
    try {
        runDialogue(console);
    } catch (const ProgramExit& exit) {
        run.endStatus = exit.endStatus;
    }
    run.finalScreen = screen;
    return run;
}

// The text of the cursor's row up to the cursor: the prompt of the question being asked.
inline std::string promptAtCursor(const TextScreen& screen) {
    const CursorPos at = screen.getCursor();
    return screenText(screen)[at.row - 1].substr(0, at.column - 1);
}

}  // namespace veldran::testing
