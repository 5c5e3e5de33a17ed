#pragma once

#include <memory>
#include <string>

#include "console/display.h"
#include "console/text_screen.h"

namespace veldran {

// How colours reach the terminal.
enum class ColourMode { trueColour, ansi16, none };

// What the terminal is: its colours, whether it takes UTF-8, and its size.
struct TerminalTraits {
    ColourMode colours = ColourMode::ansi16;
    bool utf8 = true;
    std::string codeset = "UTF-8";  // used with iconv when utf8 is false
    int rows = 25;
    int columns = 80;
};

// Turns the changes of a screen model into the bytes that bring the terminal up to date.
// It remembers what the terminal shows, so each frame sends only what differs. Pure: it
// never writes anything itself.
class ScreenRenderer {
public:
    explicit ScreenRenderer(TerminalTraits traits);

    // Bytes to set the terminal up at start-up: clear it in its default colours, autowrap
    // off, scroll region rows 1 to 24.
    std::string startSequence();
    // Bytes of one present: scrolls, changed cells, bells, then the cursor; marks the
    // screen rendered.
    std::string render(TextScreen& screen, CursorShape cursor);
    // Bytes that give the terminal back: scroll region reset, autowrap on, attributes
    // reset, default cursor shape, cursor shown at the screen's cursor.
    std::string restoreSequence(const TextScreen& screen) const;
    // The terminal's contents are unknown (resize, resume): the next render repaints all.
    void invalidate(int rows, int columns);

private:
    TerminalTraits traits_;
    // Implementation state is the renderer's own (what the terminal shows now, the last
    // attribute sent, the cursor).
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace veldran
