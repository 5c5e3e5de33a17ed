#include "e2e/model_run.h"

#include <chrono>
#include <deque>

#include "console/console.h"
#include "console/key_source.h"
#include "dialogue/dialogue.h"
#include "support/console_rig.h"
#include "support/fakes.h"

namespace veldran::e2e {
namespace {

struct KeysRanOut {};

// The script holds only keys typed after the program asked for them, so discarding
// type-ahead drops none of them.
class ScriptKeys : public KeySource {
public:
    explicit ScriptKeys(const std::vector<Key>& keys) : keys_(keys.begin(), keys.end()) {}
    Key nextKey() override {
        if (keys_.empty()) throw KeysRanOut{};
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    bool keyWaiting() override { return false; }
    void discardTypeAhead() override {}
    bool inputRedirected() const override { return false; }

private:
    std::deque<Key> keys_;
};

}  // namespace

Typing& Typing::text(std::string_view chars) {
    for (char c : chars)
        key(std::string_view(&c, 1), Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

Typing& Typing::key(std::string_view sent, Key k) {
    bytes += sent;
    keys.push_back(k);
    return *this;
}

Typing& Typing::then(const Typing& more) {
    bytes += more.bytes;
    keys.insert(keys.end(), more.keys.begin(), more.keys.end());
    return *this;
}

ModelRun runModel(const std::vector<Key>& keys) {
    ModelRun run;
    ScriptKeys source(keys);
    testing::FakeDisplay display;
    testing::ConsoleRig console(source, display);
    console.screen.startAt({1, 1});
    try {
        runDialogue(console);
    } catch (const KeysRanOut&) {
    } catch (const ProgramExit&) {
        run.ended = true;
    }
    run.screen = console.screen;
    return run;
}

}  // namespace veldran::e2e
