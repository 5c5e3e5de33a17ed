#pragma once

#include "console/key.h"

namespace veldran {

// Where keys come from: a terminal, redirected input, or a test script.
class KeySource {
public:
    virtual ~KeySource() = default;
    // The next key; blocks until one arrives. KeyName::endOfInput once input has ended.
    virtual Key nextKey() = 0;
    // True when a key can be read without waiting.
    virtual bool keyWaiting() = 0;
    // Throws away every key typed ahead and not yet read.
    virtual void discardTypeAhead() = 0;
    // True when the keys come from a file or a pipe.
    virtual bool inputRedirected() const = 0;
};

}  // namespace veldran
