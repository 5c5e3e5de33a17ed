#include <clocale>

#include "console/console.h"
#include "console/program_end.h"
#include "dialogue/dialogue.h"
#include "terminal/devices.h"

int main() {
    using namespace veldran;
    std::setlocale(LC_CTYPE, "");
    Devices devices;
    Console console(devices.keys(), devices.display());
    devices.show(console.screen);
    try {
        runDialogue(console);
    } catch (const ProgramExit& exit) {
        return exit.exitStatus();  // the end sequence has shown the last frame
    } catch (...) {
        devices.restore(console.screen);
        throw;
    }
}
