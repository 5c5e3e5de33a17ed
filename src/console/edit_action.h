#pragma once

#include <cstdint>

#include "console/key.h"

namespace veldran {

// What a key does to the line being typed.
enum class EditAction : std::uint8_t {
    type,          // enter the character at the cursor
    enter,         // end the line
    backspace,     // delete left of the cursor (under it at the start)
    del,           // delete under the cursor
    left,          // one place left
    right,         // one place right; a blank at the end of the line
    home,          // to the start of the line
    end,           // to the end of the line
    wordLeft,      // to the start of this or the previous word
    wordRight,     // to the start of the next word
    eraseToEnd,    // erase from the cursor to the end
    eraseLine,     // erase the whole line
    toggleMode,    // switch between overwrite and insert mode
    tab,           // blanks up to the next multiple of 8
    toggleKeyRow,  // show or hide the function-key label row
    interrupt,     // end the program with the interruption
    bell,          // sound the bell, nothing else
    toOverwrite,   // only switch back to overwrite mode
    none,          // nothing at all
    endOfInput,    // redirected input has ended
};

// The action of a key.
EditAction editAction(Key key);

// True for the actions that switch back to overwrite mode before they act.
bool switchesToOverwrite(EditAction action);

}  // namespace veldran
