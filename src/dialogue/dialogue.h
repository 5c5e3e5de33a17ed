#pragma once

#include "console/console.h"

namespace veldran {

// Runs assessments until the user ends the program; never returns (the run ends through
// the console's end sequence).
[[noreturn]] void runDialogue(Console& console);

}  // namespace veldran
