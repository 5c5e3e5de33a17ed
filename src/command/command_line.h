#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veldran::command {

// What a command run leaves for the program to write and return.
struct CommandResult {
    int exitStatus = 0;  // 0 all within, 1 some over, 2 bad usage or input
    std::string out;     // for standard output
    std::string err;     // for standard error
};

// Takes the output a piece at a time; false when it can take no more (the writing stops).
using OutputSink = std::function<bool(std::string_view)>;

// Runs the command line args (args[0] the program name, at least one argument after it).
// stdoutIsTerminal and the environment's NO_COLOR decide the text output's colours. The
// output goes to result.out, or with a sink to the sink as it is written, so that a large
// station's output is never held whole; it starts only once every configuration is known
// to be sound.
CommandResult runCommand(const std::vector<std::string>& args, bool stdoutIsTerminal,
                         const OutputSink& sink = {});

}  // namespace veldran::command
