#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/edit_action.h"
#include "console/text_screen.h"

namespace veldran {

inline constexpr std::size_t kMaxLineLength = 255;

// The line being typed and its echo on the screen, from the cursor position found at the
// start; every change is shown at once and the screen cursor follows the line's cursor.
class LineEditor {
public:
    explicit LineEditor(TextScreen& screen);

    const std::string& line() const { return line_; }
    std::size_t cursor() const { return cursor_; }
    bool insertMode() const { return insert_; }

    // Enters characters at the cursor in the current mode; when they would make the line
    // longer than 255 characters none is entered and the bell sounds once.
    void type(std::string_view chars);
    // Does one editing action; enter, interrupt and end of input are the caller's.
    void apply(EditAction action);
    // Puts the cursor after the last character.
    void moveToEnd();

private:
    void backspace();
    void erase(std::size_t from, std::size_t count);
    void tab();
    std::size_t wordLeft() const;
    std::size_t wordRight() const;
    void redraw(std::size_t from, std::size_t oldLength);
    CursorPos positionOf(std::size_t index, bool wrapPending) const;
    void placeCursor();

    TextScreen& screen_;
    CursorPos origin_;  // where the answer began; moves up when the viewport scrolls
    std::string line_;
    std::size_t cursor_ = 0;
    bool insert_ = false;
};

}  // namespace veldran
