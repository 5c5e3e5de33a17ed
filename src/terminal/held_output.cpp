#include "terminal/held_output.h"

#include <algorithm>

#include "terminal/fd_io.h"
#include "terminal/signals_held.h"

namespace veldran {

bool HeldOutput::append(std::string_view bytes) {
    const std::size_t size = size_.load();
    if (bytes.size() > kBlockBytes - size) return false;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size));
    size_.store(size + bytes.size());
    return true;
}

bool HeldOutput::flush() {
    const SignalsHeld held;
    const bool written = writeAll(fd_, std::string_view(bytes_.data(), size_.load()));
    size_.store(0);
    return written;
}

void HeldOutput::writeFromSignal() const {
    writeAll(fd_, std::string_view(bytes_.data(), size_.load()));
}

}  // namespace veldran
