#include <clocale>
#include <cstdio>

#include "console/console.h"
#include "console/program_end.h"
#include "dialogue/dialogue.h"
#include "fault/stream_failure.h"
#include "terminal/devices.h"
#include "terminal/standard_descriptors.h"

int main() {
    using namespace veldran;
    claimStandardDescriptors();
    std::setlocale(LC_CTYPE, "");
    Devices devices;
    Console console(devices.keys(), devices.display());
    try {
        devices.show(console.screen);
        runDialogue(console);
    } catch (const ProgramExit& exit) {
        return exit.exitStatus();  // the end sequence has shown the last frame
    } catch (const StreamFailure& failure) {
        // A run whose screen or answers are lost must not pass for a finished one.
        devices.restore(console.screen);
        std::fprintf(stderr, "%s\n", failure.message().c_str());
        return 1;
    } catch (...) {
        devices.restore(console.screen);
        throw;
    }
}
