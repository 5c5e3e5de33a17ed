#pragma once

#include <termkey.h>

#include "console/key.h"

namespace veldran {

// The key that the line editor sees for one key decoded by libtermkey. Pure: no terminal.
Key keyFromTermKey(const TermKeyKey& key);

}  // namespace veldran
