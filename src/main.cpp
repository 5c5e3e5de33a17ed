#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_line.h"
#include "command/messages.h"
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
        // Neither within nor over: the answer did not reach its reader.
        writeAll(STDERR_FILENO,
                 std::string("veldran: write error: ") + std::strerror(errno) + "\n");
        return 2;
    }
    writeAll(STDERR_FILENO, result.err);
    return result.exitStatus;
}

// `veldran report` is a program of its own, so that only it loads cairo and Pango. It gets
// the whole command line, so that it reads it as typed.
int runReportProgram(char** argv) {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string dir = self.substr(0, self.rfind('/') + 1);
    // Beside (the build tree), then as installed under this program's own prefix, then
    // where the build was configured to install it.
    for (const std::string& program :
         {dir + "veldran-report", dir + "../libexec/veldran/veldran-report",
          std::string(VELDRAN_REPORT_DIR "/veldran-report")}) {
        ::execv(program.c_str(), argv);
    }
    const int error = errno;
    command::useLanguage(command::localeLanguage());
    writeAll(STDERR_FILENO,
             "veldran report: " +
                 command::fill(_("cannot run {1}: {2}"),
                               {VELDRAN_REPORT_DIR "/veldran-report", std::strerror(error)}) +
                 "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    claimStandardDescriptors();
    if (argc > 1 && std::string_view(argv[1]) == "report") return runReportProgram(argv);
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
