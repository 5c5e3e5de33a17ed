#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "console/key_source.h"

namespace veldran {

class TerminalSession;

// Keys from redirected input (a file or a pipe): each byte is the key of that code. LF, CR
// and CR LF each end a line as one Enter, so files with either line end answer the
// questions; byte 3 is Ctrl+C. A read error other than the end throws StreamFailure.
class ByteKeySource : public KeySource {
public:
    // Reads `fd`, which it does not close.
    explicit ByteKeySource(int fd);

    // Also waits on the session's signals: SIGINT comes as Ctrl+C, and `onWake` runs when
    // another signal needs attention (a resize of the terminal the screen is shown on).
    void watchSignals(TerminalSession& session, std::function<void()> onWake);

    Key nextKey() override;
    bool keyWaiting() override;
    // The rest of a file is not type-ahead: nothing is thrown away.
    void discardTypeAhead() override {}
    bool inputRedirected() const override { return true; }

private:
    bool fill(int timeoutMs);
    bool interrupted();

    int fd_;
    TerminalSession* session_ = nullptr;
    std::function<void()> onWake_;
    // An answers file of a thousand assessments (35 KB) comes in one read; not cleared, so
    // only the pages a read fills are touched.
    std::array<char, 64 * 1024> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool afterCr_ = false;  // the LF of a CR LF is part of the same Enter
};

}  // namespace veldran
