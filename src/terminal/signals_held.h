#pragma once

#include <signal.h>

#include <array>

namespace veldran {

// Signals that end the program once the terminal is back. SIGQUIT too: Ctrl+\ sends it
// where the terminal keeps its signals; SIGPIPE when the transcript's reader has gone. One
// of these that the parent set to be ignored (nohup, a background job) stays ignored.
inline constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
inline constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};
// Stops, from the keyboard's Ctrl+Z or from a background job's use of the terminal.
inline constexpr std::array kStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

// The signals whose handlers write to the terminal or the transcript: the three sets
// above and SIGINT.
sigset_t handledSignals();

// Holds those signals back while it lives, so a handler never meets a write half done;
// they are taken as soon as it ends.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace veldran
