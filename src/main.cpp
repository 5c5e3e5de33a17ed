#include <unistd.h>

#include <clocale>
#include <memory>

#include "console/console.h"
#include "console/program_end.h"
#include "console/text_screen.h"
#include "dialogue/dialogue.h"
#include "terminal/byte_key_source.h"
#include "terminal/terminal_session.h"
#include "terminal/transcript_display.h"
#include "terminal/tty_display.h"
#include "terminal/tty_key_source.h"

namespace {

using namespace veldran;

// The key source and display for what standard input and output turned out to be.
struct Devices {
    std::unique_ptr<KeySource> keys;
    std::unique_ptr<Display> display;
    TtyDisplay* tty = nullptr;
    TranscriptDisplay* transcript = nullptr;
};

Devices openDevices(TerminalSession& session) {
    const bool keyboard = ::isatty(STDIN_FILENO) == 1;
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    if (keyboard || terminal) session.installSignalHandlers();
    if (keyboard) {
        session.useRawKeyboard(STDIN_FILENO);
    } else if (terminal) {
        session.quietTerminal(STDOUT_FILENO);
    }
    Devices devices;
    if (terminal) {
        auto tty =
            std::make_unique<TtyDisplay>(STDOUT_FILENO, session, terminalTraits(STDOUT_FILENO));
        devices.tty = tty.get();
        devices.display = std::move(tty);
    } else {
        auto transcript = std::make_unique<TranscriptDisplay>(STDOUT_FILENO);
        devices.transcript = transcript.get();
        devices.display = std::move(transcript);
    }
    auto repaint = [tty = devices.tty] {
        if (tty != nullptr) tty->refresh();
    };
    if (keyboard) {
        auto keys = std::make_unique<TtyKeySource>(STDIN_FILENO, session);
        keys->setOnWake(repaint);
        devices.keys = std::move(keys);
    } else {
        auto keys = std::make_unique<ByteKeySource>(STDIN_FILENO);
        keys->watchSignals(session, repaint);
        devices.keys = std::move(keys);
    }
    return devices;
}

}  // namespace

int main() {
    std::setlocale(LC_CTYPE, "");
    TerminalSession session;
    Devices devices = openDevices(session);
    Console console(*devices.keys, *devices.display);
    TextScreen& screen = console.screen;
    if (devices.transcript != nullptr) screen.setObserver(devices.transcript);
    // The terminal is cleared at start-up, so the screen starts at its top-left corner.
    if (devices.tty != nullptr) devices.tty->start();
    screen.startAt({1, 1});

    try {
        runDialogue(console);
    } catch (const ProgramExit& exit) {
        session.restore();  // the keyboard's settings, when the screen went to a transcript
        return exit.exitStatus();
    } catch (...) {
        devices.display->restore(screen);
        throw;
    }
}
