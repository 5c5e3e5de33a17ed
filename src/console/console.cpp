#include "console/console.h"

#include <utility>

namespace veldran {

Console::Console(KeySource& keys, Display& display, ProgramEnd::Pause pause)
    : end(screen, keys, display, std::move(pause)), reader(screen, keys, display, end) {}

}  // namespace veldran
