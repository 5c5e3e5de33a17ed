#pragma once

#include <chrono>

#include "console/console.h"
#include "console/display.h"
#include "console/key_source.h"

namespace veldran::testing {

// The console wired as the program wires it, over a given screen, key source and display,
// with a key-prompt pause that returns at once.
struct ConsoleRig {
    ConsoleRig(TextScreen& screen, KeySource& keys, Display& display)
        : end(screen, keys, display, [](std::chrono::milliseconds) {}),
          reader(screen, keys, display, end),
          console{screen, reader, end} {}
    ConsoleRig(const ConsoleRig&) = delete;
    ConsoleRig& operator=(const ConsoleRig&) = delete;

    ProgramEnd end;
    LineReader reader;
    Console console;
};

}  // namespace veldran::testing
