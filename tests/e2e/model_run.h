#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/text_screen.h"

namespace veldran::e2e {

// Keys as a terminal sends them, beside the keys the program must see for them.
struct Typing {
    std::string bytes;
    std::vector<Key> keys;

    // Plain characters, each "\r" as Enter.
    Typing& text(std::string_view chars);
    // A text and Enter.
    Typing& line(std::string_view chars) { return text(chars).text("\r"); }
    // One key with the bytes a terminal sends for it.
    Typing& key(std::string_view sent, Key key);
    Typing& then(const Typing& more);
};

// The program run in memory on the same keys: the screen a terminal must show.
struct ModelRun {
    TextScreen screen;
    bool ended = false;  // the run reached its end sequence, rather than running out of keys
};

// Runs the dialogue on `keys` until they run out (the screen while the next key is awaited)
// or the program ends (the screen it leaves).
ModelRun runModel(const std::vector<Key>& keys);

}  // namespace veldran::e2e
