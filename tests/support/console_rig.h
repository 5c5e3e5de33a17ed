#pragma once

#include <chrono>

#include "console/console.h"

namespace veldran::testing {

// The program's console over a test's key source and display, with a key-prompt pause
// that returns at once.
struct ConsoleRig : Console {
    ConsoleRig(KeySource& keys, Display& display)
        : Console(keys, display, [](std::chrono::milliseconds) {}) {}
};

}  // namespace veldran::testing
