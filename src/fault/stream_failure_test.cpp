#include "fault/stream_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace veldran {
namespace {

// Worded as the standard tools word it, so scripts and users recognise it.
TEST(StreamFailure, NamesTheDirectionAndTheCause) {
    EXPECT_EQ((StreamFailure{StreamFailure::Direction::write, ENOSPC}.message()),
              "veldran: write error: No space left on device");
    EXPECT_EQ((StreamFailure{StreamFailure::Direction::read, EISDIR}.message()),
              "veldran: read error: Is a directory");
}

}  // namespace
}  // namespace veldran
