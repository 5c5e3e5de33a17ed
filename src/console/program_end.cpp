#include "console/program_end.h"

#include <thread>
#include <utility>

#include "console/display.h"
#include "console/key_source.h"
#include "console/message_table.h"
#include "console/text_screen.h"

namespace veldran {
namespace {

// A short pause, so that a key still held down at the end does not answer the prompt.
constexpr std::chrono::milliseconds kKeyPromptPause{300};
constexpr std::string_view kModuleName = "VELDRAN ";  // always the full 8-character field

void sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace

ProgramEnd::ProgramEnd(TextScreen& screen, KeySource& keys, Display& display, Pause pause)
    : screen_(screen), keys_(keys), display_(display), pause_(pause ? std::move(pause) : sleep) {}

void ProgramEnd::endProgram() {
    terminate(0);
}

void ProgramEnd::reportFatalError(int errorNumber, const char* location) {
    screen_.consoleLineEnd();
    screen_.consoleWrite(messageText(errorMessageCode(errorNumber)));
    screen_.consoleWrite(messageText(kMessageIn));
    screen_.consoleWrite(messageText(kMessageModule));
    screen_.consoleWrite(kModuleName);
    screen_.consoleWrite(messageText(kMessageAddress));
    screen_.consoleWrite(location);
    screen_.consoleLineEnd();
    terminate(errorNumber);
}

void ProgramEnd::reportFatalError(const FatalError& error) {
    reportFatalError(error.errorNumber(), error.location());
}

void ProgramEnd::interruptProgram() {
    keys_.discardTypeAhead();
    screen_.consoleWrite(messageText(kMessageInterrupted));
    terminate(kMessageInterrupted);
}

void ProgramEnd::terminate(int endStatus) {
    // A run fed from a file or writing to one must never wait for a key at its end.
    if (endStatus != 0 && !keys_.inputRedirected() && !display_.outputRedirected()) askForKey();
    if (screen_.functionKeyRowShown()) screen_.setFunctionKeyRow(false);
    display_.present(screen_, CursorShape::hidden);
    display_.restore(screen_);
    throw ProgramExit{endStatus};
}

void ProgramEnd::askForKey() {
    screen_.consoleLineEnd();
    screen_.consoleWrite(messageText(kMessagePressKey));
    display_.present(screen_, CursorShape::hidden);
    pause_(kKeyPromptPause);
    keys_.discardTypeAhead();
    display_.present(screen_, CursorShape::underline);
    keys_.nextKey();
    screen_.consoleLineEnd();
}

}  // namespace veldran
