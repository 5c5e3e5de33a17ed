#include "fault/stream_failure.h"

#include <cstring>

namespace veldran {

std::string StreamFailure::message() const {
    const char* what = direction == Direction::read ? "read" : "write";
    return std::string("veldran: ") + what + " error: " + std::strerror(error);
}

}  // namespace veldran
