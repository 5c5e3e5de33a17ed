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
    // Gives the console back as it was found: last present, default cursor shown at the
    // screen's cursor, terminal settings restored. Safe to call more than once.
    virtual void restore(TextScreen& screen) = 0;
};

}  // namespace veldran
