#pragma once

#include <string>
#include <vector>

namespace veldran::command {

// What a command run leaves for the program to write and return.
struct CommandResult {
    int exitStatus = 0;  // 0 all within, 1 some over, 2 bad usage or input
    std::string out;     // for standard output
    std::string err;     // for standard error
};

// Runs the command line args (args[0] the program name, at least one argument after it).
// stdoutIsTerminal and the environment's NO_COLOR decide the text output's colours.
CommandResult runCommand(const std::vector<std::string>& args, bool stdoutIsTerminal);

}  // namespace veldran::command
