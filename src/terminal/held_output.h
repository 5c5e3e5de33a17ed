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
    // A file takes large writes for less than small ones (the kernel's page cache is filled
    // in larger pieces): 256 KiB writes a 9 MB transcript in about two thirds of the time of
    // 32 KiB ones. The block's pages are touched only as it fills.
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    // For the descriptor `fd`, which it does not close.
    explicit HeldOutput(int fd);
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Adds `bytes`; false when they do not fit in what is left of the block.
    bool append(std::string_view bytes);
    // Where at most `most` bytes can be made in place, to be added by `add`; null when they
    // do not fit in what is left of the block.
    char* room(std::size_t most) {
        const std::size_t size = size_.load(std::memory_order_relaxed);
        return most <= kBlockBytes - size ? bytes_.data() + size : nullptr;
    }
    // Adds the first `count` bytes made at room(). Released after them, so a handler that
    // reads the size finds them in place, without the full fence of an ordered store.
    void add(std::size_t count) {
        size_.store(size_.load(std::memory_order_relaxed) + count, std::memory_order_release);
    }
    // Writes the block out and empties it; false on a write error, with errno telling
    // which (the block is kept then, but nothing more is appended after a failure).
    bool flush();
    // Writes what is held, from a signal handler (async-signal-safe).
    void writeFromSignal() const;

    // From a signal handler that would end the program: true when a write is under way, whose
    // count no handler can know; the signal is then taken by `take` (the handler itself, as
    // if called anew) as soon as the write has returned and its bytes are counted.
    bool deferWhileWriting(int signal, void (*take)(int));

private:
    // How the block goes out: whole, to a file or a pipe that cannot keep a write waiting
    // for long (a pipe through a descriptor of its own that does not block); in pieces
    // that a pipe takes at once, each with the signals held, to anything else.
    enum class Way { whole, pieces };

    bool flushWhole();
    bool flushInPieces();

    int fd_;
    int wholeFd_ = -1;  // where whole blocks are written; opened here when not fd_
    Way way_ = Way::pieces;
    std::array<char, kBlockBytes> bytes_;  // not cleared: only bytes put in are read
    // Grows only after the bytes are in place, so a signal sees whole bytes.
    std::atomic<std::size_t> size_{0};
    // How many of them are out already.
    std::atomic<std::size_t> written_{0};
    std::atomic<bool> writing_{false};
    std::atomic<int> deferredSignal_{0};
    std::atomic<void (*)(int)> takeDeferred_{nullptr};
};

}  // namespace veldran
