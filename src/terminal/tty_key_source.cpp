#include "terminal/tty_key_source.h"

#include <termios.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "terminal/fd_io.h"
#include "terminal/terminal_session.h"

namespace veldran {

TtyKeySource::TtyKeySource(int fd, TerminalSession& session)
    : fd_(fd), session_(session), decoder_(fd, std::getenv("TERM")) {
    session_.setKeyboardStop([this] { decoder_.stop(); });
}

TtyKeySource::~TtyKeySource() {
    session_.setKeyboardStop({});
}

Key TtyKeySource::nextKey() {
    for (;;) {
        if (auto key = decodeWaiting()) return *key;
        if (ended_) return decoder_.force().value_or(Key::named(KeyName::endOfInput));
        // A full buffer that holds no whole key: its bytes are taken as they stand.
        if (decoder_.room() == 0) {
            if (auto key = decoder_.force()) return *key;
        }
        // A lone Esc is told from the start of a sequence by the wait time.
        const int timeout = decoder_.incomplete() ? kEscapeWaitMs : -1;
        if (!readAvailable(timeout) && decoder_.incomplete()) {
            if (auto key = decoder_.force()) return *key;
        }
    }
}

bool TtyKeySource::keyWaiting() {
    if (peeked_) return true;
    // Keys already buffered come first: reading more now would only crowd the buffer.
    peeked_ = decodeWaiting();
    if (peeked_) return true;
    readAvailable(0);
    peeked_ = decodeWaiting();
    return peeked_.has_value();
}

void TtyKeySource::discardTypeAhead() {
    peeked_.reset();
    ::tcflush(fd_, TCIFLUSH);
    decoder_.discard();
}

std::optional<Key> TtyKeySource::decodeWaiting() {
    if (peeked_) return std::exchange(peeked_, std::nullopt);
    return decoder_.next();
}

// Waits up to `timeoutMs` and hands what arrived to the decoder; false when nothing did.
bool TtyKeySource::readAvailable(int timeoutMs) {
    switch (waitForInput(fd_, session_.wakeFd(), timeoutMs)) {
        case Ready::timeout:
            return false;
        case Ready::wake:
            session_.clearWake();
            if (onWake_) onWake_();
            return true;
        case Ready::input:
            break;
    }
    // No more than the decoder takes: what is not read stays in the terminal's queue, in
    // order, and no byte that arrived is ever dropped.
    std::array<char, 4096> bytes;
    const std::size_t room = std::min(bytes.size(), decoder_.room());
    if (room == 0) return true;
    const ssize_t got = readSome(fd_, bytes.data(), room);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // not yet
    // The terminal has gone (end of file or an error such as a hang-up).
    if (got <= 0) ended_ = true;
    if (got > 0) decoder_.push(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    return true;
}

}  // namespace veldran
