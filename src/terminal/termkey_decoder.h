#pragma once

#include <optional>
#include <string_view>

#include "console/key.h"

typedef struct TermKey TermKey;

namespace veldran {

// The longest wait that tells a lone Esc from the start of a key's sequence.
inline constexpr int kEscapeWaitMs = 50;

// Turns the bytes a terminal sends into keys, with libtermkey. It reads nothing itself:
// the caller pushes the bytes it read.
class TermKeyDecoder {
public:
    // For the terminal on `fd` (its settings and keypad mode are libtermkey's until stop()),
    // described by `term`; fd -1 or a null or empty term decode pushed bytes only, taking
    // an xterm when term names none.
    TermKeyDecoder(int fd, const char* term);
    ~TermKeyDecoder();
    TermKeyDecoder(const TermKeyDecoder&) = delete;
    TermKeyDecoder& operator=(const TermKeyDecoder&) = delete;

    void push(std::string_view bytes);
    // The next whole key, if one is buffered.
    std::optional<Key> next();
    // True when the buffer ends in the start of a sequence that more bytes could complete.
    bool incomplete() const { return incomplete_; }
    // The buffered bytes taken as they stand once the wait time has passed.
    std::optional<Key> force();
    // Throws away every buffered byte.
    void discard();
    // Gives the terminal's keypad mode and settings back; safe to call more than once.
    void stop();

private:
    TermKey* tk_ = nullptr;
    bool incomplete_ = false;
};

}  // namespace veldran
