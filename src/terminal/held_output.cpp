#include "terminal/held_output.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "terminal/signals_held.h"

namespace veldran {

bool HeldOutput::append(std::string_view bytes) {
    const std::size_t size = size_.load();
    if (bytes.size() > kBlockBytes - size) return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size));
    size_.store(size + bytes.size());
    return true;
}

// The waits for room happen with the signals free, so a reader that never reads cannot
// make the program deaf to them; each write is short and made with the signals held, so a
// signal finds exactly the bytes not yet written.
bool HeldOutput::flush() {
    while (written_.load() < size_.load()) {
        pollfd out{fd_, POLLOUT, 0};
        ::poll(&out, 1, -1);
        const SignalsHeld held;
        const std::size_t from = written_.load();
        const std::size_t count = std::min<std::size_t>(PIPE_BUF, size_.load() - from);
        const ssize_t written = ::write(fd_, bytes_.data() + from, count);
        if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        written_.store(from + static_cast<std::size_t>(written));
    }
    const SignalsHeld held;
    size_.store(0);
    written_.store(0);
    return true;
}

// A reader that has stopped reading gets what fits within a short wait: the program is
// dying and must not hang on it.
void HeldOutput::writeFromSignal() const {
    constexpr int kPatienceMs = 100;
    std::size_t from = written_.load();
    const std::size_t size = size_.load();
    while (from < size) {
        pollfd out{fd_, POLLOUT, 0};
        if (::poll(&out, 1, kPatienceMs) <= 0) return;
        const ssize_t written =
            ::write(fd_, bytes_.data() + from, std::min<std::size_t>(PIPE_BUF, size - from));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        from += static_cast<std::size_t>(written);
    }
}

}  // namespace veldran
