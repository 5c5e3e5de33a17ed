#include "report/interrupted_output.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace veldran::report {

namespace {

// Read by the handler, so set only while no path is half copied.
volatile std::sig_atomic_t noted = 0;
char notedPath[4096];

extern "C" void removeAndEnd(int signal) {
    if (noted != 0) ::unlink(notedPath);
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void removeTemporaryOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        ::sigaction(signal, nullptr, &old);
        // A signal ignored at start (nohup) stays ignored.
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void noteTemporary(const char* path) {
    noted = 0;
    if (path == nullptr || std::strlen(path) >= sizeof notedPath) return;
    std::strcpy(notedPath, path);
    noted = 1;
}

}  // namespace veldran::report
