#pragma once

#include <chrono>
#include <functional>

#include "fault/fatal_error.h"

namespace veldran {

class TextScreen;
class KeySource;
class Display;

// Thrown by terminate() once the console is restored; only main catches it and returns
// the exit status.
struct ProgramExit {
    int endStatus = 0;  // 0 orderly, an error number, or the interruption's message code
    // The same for every kind of end, whatever endStatus says.
    static constexpr int exitStatus() { return 0; }
};

// The three ways a run ends, through one end sequence.
class ProgramEnd {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;
    // The pause defaults to a real sleep; tests pass one that returns at once.
    ProgramEnd(TextScreen& screen, KeySource& keys, Display& display, Pause pause = {});

    [[noreturn]] void endProgram();
    [[noreturn]] void reportFatalError(int errorNumber, const char* location);
    [[noreturn]] void reportFatalError(const FatalError& error);
    [[noreturn]] void interruptProgram();
    [[noreturn]] void terminate(int endStatus);

private:
    void askForKey();

    TextScreen& screen_;
    KeySource& keys_;
    Display& display_;
    Pause pause_;
};

}  // namespace veldran
