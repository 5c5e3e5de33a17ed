#pragma once

#include <string_view>

#include "console/text_screen.h"

namespace veldran {

// True when every text is exactly one row wide, as a text that carries a colour bar must be.
constexpr bool allFullRows(const auto& texts) {
    for (std::string_view text : texts) {
        if (text.size() != kScreenColumns) return false;
    }
    return true;
}

}  // namespace veldran
