#pragma once

#include <string>

namespace veldran {

// A standard stream that could not be read or written (a full disk, a closed descriptor, a
// terminal that has gone). Not the end of a dialogue but of the run: main reports it on
// standard error and exits with status 1.
struct StreamFailure {
    enum class Direction { read, write };
    Direction direction;
    int error;  // the errno of the failed call

    // "veldran: write error: No space left on device", without a line end.
    std::string message() const;
};

}  // namespace veldran
