#pragma once

#include "terminal/colour_mode.h"

namespace veldran {

// What the terminfo entry of `term` says about colours, read with unibilium (found where
// ncurses looks, TERMINFO first); nothing known when there is no such entry.
TerminfoColours terminfoColours(const char* term);

}  // namespace veldran
