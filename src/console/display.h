#pragma once

namespace veldran {

class TextScreen;

// How the text cursor is shown while a key is awaited.
enum class CursorShape { hidden, underline, block };

// Where the screen model is shown: a terminal, a transcript, or a test.
class Display {
public:
    virtual ~Display() = default;
    // Shows what changed in the screen since the last present, with the cursor as given,
    // then marks the screen rendered. Called before a key is awaited and at the end.
    virtual void present(TextScreen& screen, CursorShape cursor) = 0;
    // True when the output goes to a file or a pipe.
    virtual bool outputRedirected() const = 0;
    // Shows the last present and draws nothing more; the terminal's modes, cursor and
    // settings are given back by the terminal's owner after it. Safe to call more than once.
    virtual void restore(TextScreen& screen) = 0;
};

}  // namespace veldran
