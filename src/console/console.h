#pragma once

#include "console/line_reader.h"
#include "console/program_end.h"
#include "console/text_screen.h"

namespace veldran {

// The text console as the dialogue uses it: the screen, the line input and the ends.
struct Console {
    TextScreen& screen;
    LineReader& reader;
    ProgramEnd& end;
};

}  // namespace veldran
