#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key.h"

namespace veldran::fuzzing {

// Decodes fuzz bytes into keys: every byte but 0xFF is the character of that code; 0xFF
// and the byte after it give a named key (or the character 0xFF), so plain typed text
// stays readable in a seed.
std::vector<Key> decodeKeys(const std::uint8_t* data, std::size_t size);

// True for the keys after which the program ends instead of reading on.
bool endsInput(Key key);

}  // namespace veldran::fuzzing
