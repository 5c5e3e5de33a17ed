#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/key_source.h"
#include "console/text_screen.h"

namespace veldran::testing {

// Keys from a script; endOfInput once it runs out.
class FakeKeySource : public KeySource {
public:
    explicit FakeKeySource(bool redirected = false) : redirected_(redirected) {}
    // Queues the characters of a text, each "\r" as Enter.
    FakeKeySource& type(std::string_view text);
    // Queues a text and Enter.
    FakeKeySource& line(std::string_view text);
    FakeKeySource& key(Key key);
    // The next key queued is typed after the reader has caught up: keyWaiting() is false
    // until the keys before it are read.
    FakeKeySource& typedLater();
    // Queues the characters of a text, each typed after the reader has caught up.
    FakeKeySource& typeSlowly(std::string_view text);

    Key nextKey() override;
    bool keyWaiting() override { return !keys_.empty() && !later_.front(); }
    void discardTypeAhead() override;
    bool inputRedirected() const override { return redirected_; }

    int discards() const { return discards_; }
    std::size_t pending() const { return keys_.size(); }
    // Keys queued with this are kept by discardTypeAhead (typed after the pause).
    FakeKeySource& afterDiscard(Key key);

    // Called before each key is handed out, e.g. to read the screen at a question.
    std::function<void()> onNextKey;

private:
    std::deque<Key> keys_;
    std::deque<bool> later_;  // beside keys_: typed after the reader caught up
    bool nextLater_ = false;
    std::deque<Key> afterDiscard_;
    bool redirected_;
    int discards_ = 0;
};

// Records what the console asks of the display.
class FakeDisplay : public Display {
public:
    explicit FakeDisplay(bool redirected = false) : redirected_(redirected) {}
    void present(TextScreen& screen, CursorShape cursor) override {
        ++presents;
        lastCursor = cursor;
        bells += screen.bellsSinceRender();
        screen.markRendered();
    }
    bool outputRedirected() const override { return redirected_; }
    void restore(TextScreen&) override { ++restores; }

    int presents = 0;
    int restores = 0;
    int bells = 0;
    CursorShape lastCursor = CursorShape::hidden;

private:
    bool redirected_;
};

}  // namespace veldran::testing
