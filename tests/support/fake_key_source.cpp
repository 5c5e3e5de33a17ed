#include "support/fakes.h"

namespace veldran::testing {

FakeKeySource& FakeKeySource::type(std::string_view text) {
    for (char c : text)
        key(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

FakeKeySource& FakeKeySource::typedLater() {
    nextLater_ = true;
    return *this;
}

FakeKeySource& FakeKeySource::typeSlowly(std::string_view text) {
    for (char c : text)
        typedLater().key(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

FakeKeySource& FakeKeySource::line(std::string_view text) {
    return type(text).type("\r");
}

FakeKeySource& FakeKeySource::key(Key key) {
    keys_.push_back(key);
    later_.push_back(nextLater_);
    nextLater_ = false;
    return *this;
}

FakeKeySource& FakeKeySource::afterDiscard(Key key) {
    afterDiscard_.push_back(key);
    return *this;
}

Key FakeKeySource::nextKey() {
    if (onNextKey) onNextKey();
    if (keys_.empty()) {
        if (afterDiscard_.empty()) return Key::named(KeyName::endOfInput);
        keys_.swap(afterDiscard_);
        later_.assign(keys_.size(), false);
    }
    Key k = keys_.front();
    keys_.pop_front();
    later_.pop_front();
    return k;
}

void FakeKeySource::discardTypeAhead() {
    ++discards_;
    keys_.clear();
    later_.clear();
}

}  // namespace veldran::testing
