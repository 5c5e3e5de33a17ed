#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

#include "terminal/fd_io.h"

namespace veldran {
namespace {

TerminalSession* active = nullptr;

// libtermkey turns on the keypad's application mode where terminfo has one; a signal
// cannot ask terminfo how to turn it off, and this is what every xterm-like terminal takes.
constexpr std::string_view kKeypadNormal = "\x1b[?1l\x1b>";

// SIGQUIT too: Ctrl+\ sends it where the terminal keeps its signals.
constexpr std::initializer_list<int> kEndingSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                                       SIGBUS,  SIGFPE, SIGABRT};

void handle(int signal, void (*handler)(int), int flags = 0) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;  // no SA_RESTART: a wait for a key ends and looks at the flags
    sigaction(signal, &action, nullptr);
}

// Let the signal do what it does by default, now that the terminal is back.
void reraise(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

termios rawMode(termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | INLCR | ICRNL);
    mode.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

termios quietMode(termios mode) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

}  // namespace

TerminalSession::TerminalSession() {
    if (::pipe(wake_) == 0) {
        for (int fd : wake_) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    active = this;
}

TerminalSession::~TerminalSession() {
    restore();
    for (int signal : kEndingSignals)
        ::signal(signal, SIG_DFL);
    for (int signal : {SIGINT, SIGCONT, SIGWINCH})
        ::signal(signal, SIG_DFL);
    active = nullptr;
    for (int fd : wake_) {
        if (fd >= 0) ::close(fd);
    }
}

void TerminalSession::installSignalHandlers() {
    for (int signal : kEndingSignals)
        handle(signal, onEndingSignal, SA_RESETHAND);
    handle(SIGINT, onInterrupt);
    handle(SIGCONT, onResume);
    handle(SIGWINCH, onResize);
}

void TerminalSession::useRawKeyboard(int fd) {
    if (::tcgetattr(fd, &saved_) != 0) return;
    changed_ = rawMode(saved_);
    ttyFd_ = fd;
    applyMode();
}

void TerminalSession::quietTerminal(int fd) {
    if (::tcgetattr(fd, &saved_) != 0) return;
    changed_ = quietMode(saved_);
    ttyFd_ = fd;
    interruptsBySignal_ = true;
    applyMode();
}

void TerminalSession::setRestoreBytes(int fd, std::string_view bytes) {
    outputFd_ = fd;
    const int next = 1 - currentBytes_.load();
    RestoreBytes& target = restoreBytes_[static_cast<std::size_t>(next)];
    target.size = std::min(bytes.size(), kMaxRestoreBytes);
    std::copy_n(bytes.begin(), target.size, target.bytes.begin());
    currentBytes_.store(next);
}

void TerminalSession::restore() {
    if (restored_.test_and_set()) return;
    // Display modes first, then the input the terminal still holds, then its settings.
    writeRestoreBytes();
    if (ttyFd_ < 0) return;
    ::tcflush(ttyFd_, TCIFLUSH);
    if (keyboardStop_) keyboardStop_();
    ::tcsetattr(ttyFd_, TCSANOW, &saved_);
}

void TerminalSession::clearWake() {
    char sink[64];
    while (::read(wake_[0], sink, sizeof sink) > 0) {
    }
}

// Only async-signal-safe calls from here on.

void TerminalSession::restoreFromSignal() {
    if (restored_.test_and_set()) return;
    writeRestoreBytes();
    if (ttyFd_ < 0) return;
    if (!interruptsBySignal_) writeAll(ttyFd_, kKeypadNormal);
    ::tcflush(ttyFd_, TCIFLUSH);
    ::tcsetattr(ttyFd_, TCSANOW, &saved_);
}

void TerminalSession::writeRestoreBytes() const {
    if (outputFd_ < 0) return;
    const RestoreBytes& current = restoreBytes_[static_cast<std::size_t>(currentBytes_.load())];
    writeAll(outputFd_, std::string_view(current.bytes.data(), current.size));
}

void TerminalSession::applyMode() const {
    if (ttyFd_ >= 0) ::tcsetattr(ttyFd_, TCSANOW, &changed_);
}

void TerminalSession::wake() const {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1);
}

void TerminalSession::onEndingSignal(int signal) {
    const int savedErrno = errno;
    if (active != nullptr) active->restoreFromSignal();
    errno = savedErrno;
    reraise(signal);
}

void TerminalSession::onInterrupt(int signal) {
    const int savedErrno = errno;
    if (active != nullptr && active->interruptsBySignal_) {
        active->interrupted_.store(true);
        active->wake();
    } else {
        if (active != nullptr) active->restoreFromSignal();
        reraise(signal);
    }
    errno = savedErrno;
}

void TerminalSession::onResume(int) {
    const int savedErrno = errno;
    if (active != nullptr) {
        // The shell may have set the terminal up for itself while the program was stopped.
        if (!active->restored_.test()) active->applyMode();
        active->resumed_.store(true);
        active->wake();
    }
    errno = savedErrno;
}

void TerminalSession::onResize(int) {
    const int savedErrno = errno;
    if (active != nullptr) {
        active->resized_.store(true);
        active->wake();
    }
    errno = savedErrno;
}

}  // namespace veldran
