#pragma once

#include <cstdint>
#include <string_view>

namespace veldran {

// Message codes: the group in the high byte, the number in the low byte.
inline constexpr std::uint16_t kErrorGroup = 0x1000;
inline constexpr std::uint16_t kSystemGroup = 0x8000;
inline constexpr std::uint16_t kMessageRestart = kSystemGroup | 0;
inline constexpr std::uint16_t kMessagePressKey = kSystemGroup | 7;
inline constexpr std::uint16_t kMessageIn = kSystemGroup | 8;
inline constexpr std::uint16_t kMessageModule = kSystemGroup | 11;
inline constexpr std::uint16_t kMessageAddress = kSystemGroup | 12;
inline constexpr std::uint16_t kMessageInterrupted = kSystemGroup | 13;

// The code of an error number's message.
constexpr std::uint16_t errorMessageCode(int errorNumber) {
    return static_cast<std::uint16_t>(kErrorGroup | (errorNumber & 0xFF));
}

// The text stored under a code; an error number without a text of its own gives the text
// of error 255.
std::string_view messageText(std::uint16_t code);

}  // namespace veldran
