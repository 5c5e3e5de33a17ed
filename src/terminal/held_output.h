#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace veldran {

// Output gathered into one large block before it is written: a signal that ends the
// program writes what is still held, so no row is lost.
class HeldOutput {
public:
    static constexpr std::size_t kBlockBytes = 32 * 1024;

    // For the descriptor `fd`, which it does not close.
    explicit HeldOutput(int fd) : fd_(fd) {}
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Adds `bytes`; false when they do not fit in what is left of the block.
    bool append(std::string_view bytes);
    // Writes the block out and empties it; false on a write error, with errno telling
    // which (the block is kept then, but nothing more is appended after a failure).
    bool flush();
    // Writes what is held, from a signal handler (async-signal-safe).
    void writeFromSignal() const;

private:
    int fd_;
    std::array<char, kBlockBytes> bytes_{};
    // Grows only after the bytes are in place, so a signal sees whole bytes.
    std::atomic<std::size_t> size_{0};
    // How many of them are out already.
    std::atomic<std::size_t> written_{0};
};

}  // namespace veldran
