#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string_view>

namespace veldran {

// Writes all of `bytes`, in one write() unless the descriptor takes less; false on error,
// with errno telling which. Async-signal-safe.
bool writeAll(int fd, std::string_view bytes);

// What ended a wait for input.
enum class Ready { input, wake, timeout };

// Waits until `fd` has input (or its end), `wakeFd` (ignored when -1) is readable, or
// `timeoutMs` passes (-1 waits for ever; 0 only looks). A signal also ends the wait, as wake.
Ready waitForInput(int fd, int wakeFd, int timeoutMs);

// Reads what is there, retrying on a signal: the count, 0 at the end, -1 on error (EAGAIN
// when a non-blocking descriptor has nothing yet).
ssize_t readSome(int fd, char* buffer, std::size_t size);

}  // namespace veldran
