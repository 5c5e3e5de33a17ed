// The program behind `veldran evaluate`, `veldran --help` and `veldran --version`: the one
// that links CLI11, toml++ and nlohmann-json, so that the dialogue starts without them.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "terminal/fd_io.h"

int main(int argc, char** argv) {
    using namespace veldran;
    std::vector<std::string> args(argv, argv + argc);
    args[0] = "veldran";  // the name the user typed the command under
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
