#include "e2e/redirected_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "e2e/terminal_run.h"

namespace veldran::e2e {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void startProgram(const std::string& inputPath, int output) {
    const int input = ::open(inputPath.c_str(), O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0)
        ::_exit(126);
    std::vector<std::string> env = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(VELDRAN_BINARY), nullptr};
    ::execve(VELDRAN_BINARY, argv, envp.data());
    ::_exit(127);
}

}  // namespace

TemporaryFile::TemporaryFile(std::string_view contents) {
    char name[] = "/tmp/veldran-e2e-XXXXXX";
    const int fd = ::mkstemp(name);
    path_ = name;
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, contents.data(), contents.size());
    ::close(fd);
}

TemporaryFile::~TemporaryFile() {
    ::unlink(path_.c_str());
}

TemporaryFifo::TemporaryFifo() {
    char folder[] = "/tmp/veldran-fifo-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    const std::string fifo = folder_ + "/fifo";
    if (::mkfifo(fifo.c_str(), 0600) == 0) path_ = fifo;
}

TemporaryFifo::~TemporaryFifo() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (!folder_.empty()) ::rmdir(folder_.c_str());
}

RedirectedRun runRedirected(std::string_view input) {
    const TemporaryFile file(input);
    int pipeFds[2];
    RedirectedRun run;
    if (::pipe(pipeFds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        startProgram(file.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    const auto deadline = Clock::now() + kPatience;
    std::array<char, 4096> bytes;
    for (;;) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (Clock::now() >= deadline) break;
        if (::poll(&fd, 1, 50) <= 0) continue;
        const ssize_t got = ::read(pipeFds[0], bytes.data(), bytes.size());
        if (got <= 0) break;
        run.output.append(bytes.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (Clock::now() >= deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return run;
    }
    ::waitpid(child, &status, 0);
    run.status = status;
    return run;
}

}  // namespace veldran::e2e
