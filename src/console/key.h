#pragma once

#include <cstdint>

namespace veldran {

// Keys that are not a single character code. Control letters are characters with their
// codes 0 to 31 (Ctrl+A is 1, Backspace 8, Tab 9, Enter 13, Esc 27; Ctrl+2 and Ctrl+Space
// are 0; Ctrl+J and Ctrl+Enter are 10).
enum class KeyName : std::uint8_t {
    character,  // code holds the code page 437 byte, 0 to 255
    left,
    right,
    up,
    down,
    home,
    end,
    insert,
    del,
    pageUp,
    pageDown,
    ctrlLeft,
    ctrlRight,
    ctrlHome,
    ctrlEnd,
    ctrlPageUp,
    ctrlPageDown,
    shiftTab,
    ctrlPrtSc,
    ctrlBreak,
    function,          // code holds 1 to 12, without modifiers
    modifiedFunction,  // code holds 1 to 12, with Shift, Ctrl or Alt
    altKey,            // Alt with a letter, a digit, minus or equals
    unmappable,        // a typed character that code page 437 cannot show
    other,             // any other key: does nothing
    endOfInput,        // redirected input has ended
};

// One key as the line editor sees it.
struct Key {
    KeyName name = KeyName::other;
    std::uint8_t code = 0;

    static constexpr Key character(std::uint8_t c) { return {KeyName::character, c}; }
    static constexpr Key named(KeyName n, std::uint8_t code = 0) { return {n, code}; }
    bool isCharacter() const { return name == KeyName::character; }
    bool operator==(const Key&) const = default;
};

}  // namespace veldran
