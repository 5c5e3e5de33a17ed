#pragma once

#include <string>
#include <vector>

#include "console/text_screen.h"

namespace veldran::testing {

// The screen's characters, one UTF-8 line per row, trailing blanks kept.
std::vector<std::string> screenText(const TextScreen& screen);
// One row's characters as UTF-8, trailing blanks removed.
std::string rowText(const TextScreen& screen, int row);
// The screen's backgrounds, one line per row, one hexadecimal digit per cell.
std::vector<std::string> screenBackgrounds(const TextScreen& screen);
// 25 lines of characters then 25 lines of backgrounds, as a fixture file holds them.
std::string screenFixture(const TextScreen& screen);
// Reads a fixture file from tests/fixtures (the path relative to that folder).
std::string readFixture(const std::string& name);

}  // namespace veldran::testing
