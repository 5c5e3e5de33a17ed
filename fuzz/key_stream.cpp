#include "key_stream.h"

namespace veldran::fuzzing {

namespace {

constexpr std::uint8_t kEscape = 0xFF;
constexpr int kNamedKeys = static_cast<int>(KeyName::endOfInput) + 1;
constexpr char kAltCodes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=";

Key namedKey(std::uint8_t selector) {
    const auto name = static_cast<KeyName>(selector % kNamedKeys);
    const int variant = selector / kNamedKeys;
    switch (name) {
        case KeyName::character:
            return Key::character(kEscape);
        case KeyName::function:
        case KeyName::modifiedFunction:
            return Key::named(name, static_cast<std::uint8_t>(1 + variant % 12));
        case KeyName::altKey:
            return Key::named(name, static_cast<std::uint8_t>(kAltCodes[variant % 38]));
        default:
            return Key::named(name);
    }
}

}  // namespace

std::vector<Key> decodeKeys(const std::uint8_t* data, std::size_t size) {
    std::vector<Key> keys;
    keys.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != kEscape) {
            keys.push_back(Key::character(data[i]));
        } else if (i + 1 < size) {
            keys.push_back(namedKey(data[++i]));
        }
    }
    return keys;
}

bool endsInput(Key key) {
    return key == Key::character(3) || key.name == KeyName::ctrlBreak ||
           key.name == KeyName::endOfInput;
}

}  // namespace veldran::fuzzing
