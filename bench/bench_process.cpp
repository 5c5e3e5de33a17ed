// The whole program as a process: from exec to the introduction screen fully written on a
// pseudo-terminal, and a whole Example A session from an answers file into a transcript,
// each against a floor program that only writes the same bytes; write() calls per key on
// the terminal; peak resident memory. Usage: bench_process VELDRAN FLOOR WORK_DIR
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 100;
constexpr const char* kAnswersA = "100\n3\n7.2\n1\n0.5\n0.2\n0\n5\n28.5\nS\nN\nN\n";
constexpr const char* kKeysA = "100\r3\r7.2\r1\r0.5\r0.2\r0\r5\r28.5\rS\rN\rN\r";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_process: %s\n", what.c_str());
    std::exit(1);
}

// The environment of every child: a UTF-8 xterm without 24-bit colour.
void setChildEnvironment() {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
}

// In the forked child: the benchmark environment, then the program; never returns.
[[noreturn]] void execChild(const std::vector<std::string>& args) {
    setChildEnvironment();
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

struct Child {
    pid_t pid = -1;
    int master = -1;  // the pty's master side, when on a pty
};

Child startOnPty(const std::vector<std::string>& args) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    Child child;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid < 0) fail("forkpty failed");
    if (child.pid == 0) {
        execChild(args);
    }
    return child;
}

// Reads what the child wrote, answering a cursor position query as a terminal does,
// until `want` bytes have come or nothing came for `quietMs`.
std::string readFrom(int fd, std::size_t want, int quietMs) {
    std::string out;
    while (out.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0) break;
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        const std::size_t before = out.size();
        out.append(buffer, std::size_t(n));
        const std::size_t from = before >= 3 ? before - 3 : 0;
        if (out.find("\x1b[6n", from) != std::string::npos) {
            if (write(fd, "\x1b[1;1R", 6) != 6) fail("cannot answer the cursor query");
        }
    }
    return out;
}

long finish(Child& child, bool kill) {
    if (kill) ::kill(child.pid, SIGKILL);
    int status;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    if (child.master >= 0) close(child.master);
    child = {};
    return usage.ru_maxrss;  // KiB
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Time from fork to the whole of `bytes` read back from the pty.
double timeToScreen(const std::vector<std::string>& args, std::size_t bytes, long& rssKib) {
    const Clock::time_point start = Clock::now();
    Child child = startOnPty(args);
    const std::string out = readFrom(child.master, bytes, 5000);
    const double ms = millisecondsSince(start);
    if (out.size() < bytes) fail("the screen never came: " + std::to_string(out.size()) + " bytes");
    rssKib = std::max(rssKib, finish(child, true));
    return ms;
}

// Time from fork to exit with standard input and output redirected to files.
double timeRedirected(const std::vector<std::string>& args, const std::string& input,
                      const std::string& output, long& rssKib) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        execChild(args);
    }
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double ms = millisecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(args[0] + " did not exit with 0");
    rssKib = std::max(rssKib, long(usage.ru_maxrss));
    return ms;
}

// write() system calls made by a live process so far.
long writeCalls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

struct KeyWrites {
    int keys = 0;
    int oneWrite = 0;  // keys whose present took exactly one write()
    long most = 0;
    long rssKib = 0;
};

// Example A typed on the pty one key at a time, each after the screen has caught up.
KeyWrites writesPerKey(const std::string& veldran) {
    KeyWrites result;
    Child child = startOnPty({veldran});
    readFrom(child.master, SIZE_MAX, 300);
    const std::string keys = kKeysA;
    // The last key ends the program, whose end sequence writes more than one present.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const long before = writeCalls(child.pid);
        if (write(child.master, &keys[i], 1) != 1) fail("cannot type");
        readFrom(child.master, SIZE_MAX, 60);
        const long writes = writeCalls(child.pid) - before;
        ++result.keys;
        result.oneWrite += writes == 1;
        result.most = std::max(result.most, writes);
    }
    if (write(child.master, &keys.back(), 1) != 1) fail("cannot type");
    readFrom(child.master, SIZE_MAX, 300);
    result.rssKib = finish(child, false);
    return result;
}

void printRatio(const char* figure, double ours, double floor, const std::string& target) {
    std::printf("%-44s %8.2f ms %8.2f ms %7.2f   %s\n", figure, ours, floor, ours / floor,
                target.c_str());
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_process VELDRAN FLOOR WORK_DIR\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const std::string veldran = argv[1], floorWriter = argv[2], work = argv[3];
    long rssOurs = 0, rssFloor = 0;

    // The introduction screen's bytes: everything written before the first key is awaited.
    Child first = startOnPty({veldran});
    const std::string intro = readFrom(first.master, SIZE_MAX, 500);
    finish(first, true);
    if (intro.empty()) fail("the program wrote nothing on the terminal");
    writeFile(work + "/intro.bytes", intro);

    const std::string answers = work + "/answers_a.txt", transcript = work + "/transcript_a.txt";
    writeFile(answers, kAnswersA);
    long ignored = 0;
    timeRedirected({veldran}, answers, transcript, ignored);
    writeFile(work + "/transcript_a.copy", readFile(transcript));

    std::vector<double> startOurs, startFloor, runOurs, runFloor;
    for (int i = 0; i < kRepeats; ++i) {
        startOurs.push_back(timeToScreen({veldran}, intro.size(), rssOurs));
        startFloor.push_back(
            timeToScreen({floorWriter, work + "/intro.bytes"}, intro.size(), rssFloor));
        runOurs.push_back(timeRedirected({veldran}, answers, transcript, rssOurs));
        runFloor.push_back(timeRedirected({floorWriter, work + "/transcript_a.copy"}, answers,
                                          work + "/floor_transcript.txt", rssFloor));
    }
    const KeyWrites typed = writesPerKey(veldran);
    rssOurs = std::max(rssOurs, typed.rssKib);

    std::printf("%-44s %11s %11s %7s   %s\n", "Whole process (median of 100)", "ours", "floor",
                "ratio", "target");
    const double startRatio = median(startOurs) / median(startFloor);
    printRatio(("exec to introduction on a pty (" + std::to_string(intro.size()) + " B)").c_str(),
               median(startOurs), median(startFloor),
               std::string("<= 2.00 x floor: ") + verdict(startRatio <= 2.0));
    printRatio(("Example A, answers file to transcript (" +
                std::to_string(readFile(transcript).size()) + " B)")
                   .c_str(),
               median(runOurs), median(runFloor), "");
    std::printf("%-44s %8ld KiB %7ld KiB %7.2f   <= 4096 KiB: %s\n", "peak resident memory",
                rssOurs, rssFloor, double(rssOurs) / double(rssFloor), verdict(rssOurs <= 4096));
    std::printf("%-44s %8d of %d keys, at most %ld   one per present: %s\n",
                "keys answered with one write() on a pty", typed.oneWrite, typed.keys, typed.most,
                verdict(typed.oneWrite == typed.keys));
    return 0;
}
