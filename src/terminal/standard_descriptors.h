#pragma once

namespace veldran {

// Gives each closed standard descriptor (0, 1, 2) /dev/null, opened for reading only:
// closed input then reads as its end, and a write to closed output still fails (EBADF)
// instead of landing in a descriptor the program opens later. Call before anything else.
void claimStandardDescriptors();

}  // namespace veldran
