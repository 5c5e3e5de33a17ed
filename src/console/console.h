#pragma once

#include "console/line_reader.h"
#include "console/program_end.h"
#include "console/text_screen.h"

namespace veldran {

class KeySource;
class Display;

// The text console as the dialogue uses it: the screen, the line input and the ends, wired
// once to one key source and one display. The program and its tests build it the same way.
class Console {
public:
    // `keys` and `display` must outlive the console; `pause` is the key prompt's pause
    // (a real sleep by default).
    Console(KeySource& keys, Display& display, ProgramEnd::Pause pause = {});
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    TextScreen screen;
    ProgramEnd end;
    LineReader reader;
};

}  // namespace veldran
