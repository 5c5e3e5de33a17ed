#pragma once

#include <string>
#include <string_view>

namespace veldran {

class TextScreen;
class KeySource;
class Display;
class ProgramEnd;

// How a prompt is shown: followed by "? ", or exactly as stored.
enum class PromptStyle { withQuestionMark, asStored };

// Asks a question, lets the user edit one line of up to 255 characters, and converts it;
// a line that is not one acceptable answer is refused and the question asked again.
class LineReader {
public:
    LineReader(TextScreen& screen, KeySource& keys, Display& display, ProgramEnd& end);

    float readNumber(std::string_view prompt, PromptStyle style);
    std::string readText(std::string_view prompt, PromptStyle style);
    // The line editor: echoes at the cursor and returns the line when Enter is pressed.
    std::string readLine();

private:
    TextScreen& screen_;
    KeySource& keys_;
    Display& display_;
    ProgramEnd& end_;
};

}  // namespace veldran
