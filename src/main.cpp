#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "console/console.h"
#include "console/program_end.h"
#include "dialogue/dialogue.h"
#include "fault/stream_failure.h"
#include "terminal/devices.h"
#include "terminal/fd_io.h"
#include "terminal/standard_descriptors.h"

namespace {

using namespace veldran;

// A subcommand or option: the command line instead of the dialogue.
int runCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const command::CommandResult result = command::runCommand(args, ::isatty(STDOUT_FILENO) == 1);
    if (!writeAll(STDOUT_FILENO, result.out)) {
        writeAll(STDERR_FILENO, "veldran: write error\n");
        return 2;
    }
    writeAll(STDERR_FILENO, result.err);
    return result.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    claimStandardDescriptors();
    if (argc > 1) return runCommandLine(argc, argv);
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
