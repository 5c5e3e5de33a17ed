// The whole program as a process, each figure beside a floor program that only writes the
// bytes the program wrote (and, for the echo, beside an ncurses program doing the same):
// start-up to the first screen, the echo of a typed character and Enter to the next screen
// on a pseudo-terminal, with the CPU each key costs (read once the child waits again, since a
// running child's CPU clock lags); a redirected run into a file beside `cat` writing the
// same transcript; write() calls per key; peak resident memory; and, from a traced run, the
// system calls before the first key read and those of a redirected run. Runs are interleaved,
// each program first as often as the others, and ratios taken pair by pair; figures are
// median [min-max].
// Usage: bench_process VELDRAN FLOOR ECHO_PEER WORK_DIR
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// A multiple of 6, so each of the three programs typed side by side comes first, second and
// third in as many sessions as the others.
constexpr int kSessions = 42;
constexpr int kRedirectedRuns = 30;
constexpr int kAssessments = 1000;
constexpr const char* kAnswersA = "100\n3\n7.2\n1\n0.5\n0.2\n0\n5\n28.5\nS\nN\n";
constexpr const char* kKeysA = "100\r3\r7.2\r1\r0.5\r0.2\r0\r5\r28.5\rS\rN\rN\r";
// What libtermkey sends when it starts, on the terminal the benchmark names: the keypad's
// application mode, which is not part of any screen.
constexpr const char* kKeypadOn = "\x1b[?1h\x1b=";
constexpr const char* kTerm = "xterm-256color";
// What each Enter of kKeysA brings: a new screen (named) or a question on the same one.
constexpr const char* kScreenAfterEnter[] = {"the mode screen",
                                             "the gain screen",
                                             "the loss screen",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "the distance screen",
                                             "the frequency screen",
                                             "the ground screen",
                                             "the results",
                                             nullptr,
                                             nullptr};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_process: %s\n", what.c_str());
    std::exit(1);
}

// The environment of every child: a UTF-8 xterm without 24-bit colour.
void setChildEnvironment() {
    setenv("TERM", kTerm, 1);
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
    int master = -1;  // the pty's master side
    clockid_t cpu{};  // the child's CPU time
};

Child startOnPty(const std::vector<std::string>& args) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    Child child;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid < 0) fail("forkpty failed");
    if (child.pid == 0) execChild(args);
    if (clock_getcpuclockid(child.pid, &child.cpu) != 0) fail("no CPU clock for the child");
    return child;
}

double cpuMicroseconds(const Child& child) {
    timespec t{};
    clock_gettime(child.cpu, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Reads what the child wrote, answering a cursor position query as a terminal does,
// until `want` bytes have come or nothing came for `quietMs`.
std::string readFrom(int fd, std::size_t want, int quietMs) {
    std::string out;
    while (out.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0) break;
        char buffer[65536];
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, want - out.size()));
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

std::string readAll(int fd, int quietMs) {
    return readFrom(fd, SIZE_MAX, quietMs);
}

long finish(Child& child) {
    kill(child.pid, SIGKILL);
    int status;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    close(child.master);
    child = {};
    return usage.ru_maxrss;  // KiB
}

// The program's own bytes from what the pty's master read: the tty's output processing
// (ONLCR) put a CR before every LF.
std::string withoutAddedCr(const std::string& read) {
    std::string out;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] == '\r' && i + 1 < read.size() && read[i + 1] == '\n') continue;
        out += read[i];
    }
    return out;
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

// write() system calls made by a live process so far.
long writeCalls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

// Blocked in a system call that waits for or reads a key: /proc/PID/syscall then starts with
// the call's number (it says "running" while the process runs).
bool waitingInSyscall(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return static_cast<bool>(in >> number) && number >= 0;
}

// Waits until the child sleeps in a system call, so its CPU clock holds all it has used.
void waitUntilBlocked(pid_t pid) {
    for (int i = 0; i < 100000 && !waitingInSyscall(pid); ++i)
        usleep(10);
}

// System calls as a traced child makes them, counted by number.
using SyscallCounts = std::map<long, long>;

long total(const SyscallCounts& counts) {
    long sum = 0;
    for (const auto& [number, count] : counts)
        sum += count;
    return sum;
}

#if defined(__x86_64__)
constexpr bool kCanTrace = true;

// Reads `size` bytes at `address` in the traced child.
bool peek(pid_t pid, unsigned long long address, void* into, std::size_t size) {
    iovec local{into, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return process_vm_readv(pid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

// Whether the call about to be made reads standard input or may wait for it: a read of
// descriptor 0, or a poll or select on it with a timeout other than zero.
bool readsAKey(pid_t pid, const user_regs_struct& r) {
    const long number = static_cast<long>(r.orig_rax);
    if (number == SYS_read || number == SYS_readv || number == SYS_pread64) return r.rdi == 0;
    if (number == SYS_poll || number == SYS_ppoll) {
        bool mayWait = true;
        if (number == SYS_poll) mayWait = static_cast<int>(r.rdx) != 0;
        if (number == SYS_ppoll && r.rdx != 0) {
            timespec t{};
            mayWait = !peek(pid, r.rdx, &t, sizeof t) || t.tv_sec != 0 || t.tv_nsec != 0;
        }
        std::vector<pollfd> fds(std::min<unsigned long long>(r.rsi, 64));
        if (!mayWait || !peek(pid, r.rdi, fds.data(), fds.size() * sizeof(pollfd))) return false;
        return std::any_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd == 0; });
    }
    if (number == SYS_select || number == SYS_pselect6) {
        unsigned long long readable = 0;
        if (r.rdi == 0 || r.rsi == 0 || !peek(pid, r.rsi, &readable, sizeof readable)) return false;
        timespec t{1, 0};
        if (r.r8 != 0) peek(pid, r.r8, &t, sizeof t);  // timeval or timespec: zero alike
        return (readable & 1) != 0 && (t.tv_sec != 0 || t.tv_nsec != 0);
    }
    return false;
}

// Runs `args` traced from its exec on (its own calls, the loader's included) until it first
// reads or waits for a key, or, with `toEnd`, until it exits; counts every call made before.
SyscallCounts traceSyscalls(const std::vector<std::string>& args, bool toEnd,
                            const std::function<pid_t()>& start) {
    const pid_t pid = start();
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) fail("cannot trace " + args[0]);
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    SyscallCounts counts;
    bool entering = true;
    int pass = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0) fail("ptrace failed");
        pass = 0;
        if (waitpid(pid, &status, 0) != pid) fail("lost the traced child");
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (!toEnd) fail(args[0] + " ended before reading a key");
            return counts;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);  // a signal for the child: delivered as it was sent
            continue;
        }
        if (entering) {
            user_regs_struct regs{};
            ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
            if (!toEnd && readsAKey(pid, regs)) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return counts;
            }
            ++counts[static_cast<long>(regs.orig_rax)];
        }
        entering = !entering;
    }
}
#else
constexpr bool kCanTrace = false;

SyscallCounts traceSyscalls(const std::vector<std::string>&, bool, const std::function<pid_t()>&) {
    return {};
}
#endif

// The system calls a program makes on the benchmark's terminal before it first reads a key.
SyscallCounts syscallsBeforeFirstKey(const std::vector<std::string>& args) {
    int master = -1;
    const SyscallCounts counts = traceSyscalls(args, false, [&] {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid < 0) fail("forkpty failed");
        if (pid == 0) {
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            execChild(args);
        }
        return pid;
    });
    close(master);
    return counts;
}

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// What a program wrote on the pty, response by response: the first before any key, then
// one per key. `seen` holds the bytes as the master reads them (with the tty's CRs).
struct Recording {
    std::vector<std::string> seen;
    std::size_t screenBytes = 0;  // of the first response: the first screen alone
    long writesBeforeFirstKey = 0;
};

Recording record(const std::vector<std::string>& args, const std::string& keys) {
    Recording rec;
    Child child = startOnPty(args);
    rec.seen.push_back(readAll(child.master, 500));
    rec.writesBeforeFirstKey = writeCalls(child.pid);
    const std::string& first = rec.seen.front();
    const std::size_t keypad = std::strlen(kKeypadOn);
    const bool keypadLast =
        first.size() >= keypad && first.compare(first.size() - keypad, keypad, kKeypadOn) == 0;
    rec.screenBytes = first.size() - (keypadLast ? keypad : 0);
    for (char key : keys) {
        if (write(child.master, &key, 1) != 1) fail("cannot type");
        rec.seen.push_back(readAll(child.master, 150));
    }
    finish(child);
    if (rec.seen.front().empty()) fail(args[0] + " wrote nothing on the terminal");
    return rec;
}

// The floor's file: every response as the program wrote it, each after its length.
void writeResponses(const std::string& path, const Recording& rec) {
    std::string file;
    for (const std::string& seen : rec.seen) {
        const std::string bytes = withoutAddedCr(seen);
        const auto length = static_cast<std::uint32_t>(bytes.size());
        file.append(reinterpret_cast<const char*>(&length), sizeof length);
        file += bytes;
    }
    writeFile(path, file);
}

// Samples and their spread.
struct Spread {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double at(double q) const {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, std::size_t(q * double(s.size())))];
    }
    double median() const { return at(0.5); }
    double min() const { return *std::min_element(v.begin(), v.end()); }
    double max() const { return *std::max_element(v.begin(), v.end()); }
    double mean() const {
        double sum = 0;
        for (double x : v)
            sum += x;
        return sum / double(v.size());
    }
};

// One live program on a pty and what the benchmark expects it to write.
struct Live {
    const Recording* rec;
    Child child;
    long rssKib = 0;
};

// Time from fork to the last byte of the first screen read back; the rest of the first
// response is then read and, once the child waits for its first key, the CPU it used.
double startUp(Live& live, const std::vector<std::string>& args, Spread* cpu = nullptr) {
    const Clock::time_point start = Clock::now();
    live.child = startOnPty(args);
    const std::string screen = readFrom(live.child.master, live.rec->screenBytes, 5000);
    const double us = microsecondsSince(start);
    if (screen.size() < live.rec->screenBytes) fail(args[0] + ": the first screen never came");
    readFrom(live.child.master, live.rec->seen[0].size() - screen.size(), 5000);
    // While the child runs, its CPU clock lags what it has used.
    waitUntilBlocked(live.child.pid);
    if (cpu != nullptr) cpu->add(cpuMicroseconds(live.child));
    return us;
}

struct KeyCost {
    double us = 0;
    double cpuUs = 0;
    long writes = 0;
};

// Time from the key written to the whole response read back, and the CPU it took.
KeyCost typeKey(Live& live, char key, std::size_t response) {
    const std::size_t want = live.rec->seen[response].size();
    const long writesBefore = writeCalls(live.child.pid);
    const double cpuBefore = cpuMicroseconds(live.child);
    const Clock::time_point start = Clock::now();
    if (write(live.child.master, &key, 1) != 1) fail("cannot type");
    const std::string got = readFrom(live.child.master, want, 5000);
    KeyCost cost{microsecondsSince(start), 0, 0};
    if (got.size() < want) fail("a response never came");
    waitUntilBlocked(live.child.pid);
    cost.cpuUs = cpuMicroseconds(live.child) - cpuBefore;
    // The bytes can reach the master before the write() that sent them is counted.
    long writesAfter = writeCalls(live.child.pid);
    for (int i = 0; i < 100 && writesAfter == writesBefore; ++i) {
        usleep(10);
        writesAfter = writeCalls(live.child.pid);
    }
    cost.writes = writesAfter - writesBefore;
    return cost;
}

// Starts `args` with standard input and output redirected to files.
pid_t startRedirected(const std::vector<std::string>& args, const std::string& input,
                      const std::string& output, bool traced = false) {
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        if (traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execChild(args);
    }
    return pid;
}

// Time from fork to exit with standard input and output redirected to files.
double timeRedirected(const std::vector<std::string>& args, const std::string& input,
                      const std::string& output, long& rssKib) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = startRedirected(args, input, output);
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double us = microsecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(args[0] + " did not exit with 0");
    rssKib = std::max(rssKib, long(usage.ru_maxrss));
    return us;
}

Spread ratios(const Spread& ours, const Spread& floor) {
    Spread r;
    for (std::size_t i = 0; i < ours.v.size(); ++i)
        r.add(ours.v[i] / floor.v[i]);
    return r;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

std::string spreadText(const Spread& s, const char* format) {
    char text[96];
    const std::string f = std::string(format) + " [" + format + "-" + format + "]";
    std::snprintf(text, sizeof text, f.c_str(), s.median(), s.min(), s.max());
    return text;
}

std::string number(double x, const char* format = "%.0f") {
    char text[32];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

void printRow(const std::string& figure, const std::string& ours, const std::string& floor,
              const std::string& peer, const std::string& ratio, const std::string& target) {
    std::printf("%-36s %-18s %-18s %-9s %-18s %s\n", figure.c_str(), ours.c_str(), floor.c_str(),
                peer.c_str(), ratio.c_str(), target.c_str());
}

std::string manyAssessments() {
    std::string answers;
    for (int i = 0; i < kAssessments; ++i)
        answers += std::string(kAnswersA) + (i + 1 < kAssessments ? "S\n" : "N\n");
    return answers;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_process VELDRAN FLOOR ECHO_PEER WORK_DIR\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const std::string veldran = argv[1], floorReplay = argv[2], peerPath = argv[3], work = argv[4];
    const std::string keys = kKeysA;
    // The last key ends the program: its response is not timed.
    const std::string timedKeys = keys.substr(0, keys.size() - 1);
    std::string typed;  // the echoed characters, for the peer
    for (char key : timedKeys)
        if (key != '\r') typed += key;

    const Recording ours = record({veldran}, timedKeys);
    writeResponses(work + "/responses", ours);
    const Recording floorRec = record({floorReplay, work + "/responses"}, timedKeys);
    const Recording peerRec = record({peerPath}, typed);
    for (std::size_t i = 0; i < ours.seen.size(); ++i)
        if (floorRec.seen[i].size() != ours.seen[i].size()) fail("the floor wrote other bytes");

    Spread startCpuOurs, startCpuFloor;
    Spread startOurs, startFloor, echoOurs, echoFloor, echoPeer, cpuOurs, cpuFloor, cpuPeer;
    std::vector<Spread> enterOurs(keys.size()), enterFloor(keys.size());
    long rssOurs = 0, rssFloor = 0, mostWrites = 0;
    int keysOneWrite = 0, keysTyped = 0;
    for (int s = 0; s < kSessions; ++s) {
        Live o{&ours, {}}, f{&floorRec, {}}, p{&peerRec, {}};
        // The three take turns in every order, so none always finds the machine in the state
        // another left it in; ours before the floor in half of the sessions.
        static constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1},
                                              {2, 1, 0}, {0, 2, 1}, {1, 2, 0}};
        const int* order = kOrders[s % 6];
        for (int i = 0; i < 3; ++i) {
            if (order[i] == 0) startOurs.add(startUp(o, {veldran}, &startCpuOurs));
            if (order[i] == 1)
                startFloor.add(startUp(f, {floorReplay, work + "/responses"}, &startCpuFloor));
            if (order[i] == 2) startUp(p, {peerPath});
        }
        std::size_t typedIndex = 0;
        for (std::size_t k = 0; k < timedKeys.size(); ++k) {
            const char key = timedKeys[k];
            const bool echo = key != '\r';
            if (echo) ++typedIndex;
            KeyCost a, b, c;
            for (int i = 0; i < 3; ++i) {
                if (order[i] == 0) a = typeKey(o, key, k + 1);
                if (order[i] == 1) b = typeKey(f, key, k + 1);
                if (order[i] == 2 && echo) c = typeKey(p, key, typedIndex);
            }
            ++keysTyped;
            keysOneWrite += a.writes == 1;
            mostWrites = std::max(mostWrites, a.writes);
            if (!echo) {
                enterOurs[k].add(a.us);
                enterFloor[k].add(b.us);
                continue;
            }
            echoOurs.add(a.us);
            echoFloor.add(b.us);
            echoPeer.add(c.us);
            cpuOurs.add(a.cpuUs);
            cpuFloor.add(b.cpuUs);
            cpuPeer.add(c.cpuUs);
        }
        rssOurs = std::max(rssOurs, finish(o.child));
        rssFloor = std::max(rssFloor, finish(f.child));
        finish(p.child);
    }

    // Redirected: many assessments from an answers file into a file, beside cat, each first
    // in every other run.
    const std::string answers = work + "/answers.txt", transcript = work + "/transcript.txt",
                      copy = work + "/transcript.copy";
    writeFile(answers, manyAssessments());
    long ignored = 0;
    timeRedirected({veldran}, answers, transcript, ignored);
    writeFile(copy, readFile(transcript));
    Spread runOurs, runCat;
    for (int i = 0; i < kRedirectedRuns; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                runOurs.add(timeRedirected({veldran}, answers, transcript, rssOurs) / kAssessments);
            } else {
                runCat.add(timeRedirected({"/bin/cat", copy}, answers, work + "/cat.txt", ignored) /
                           kAssessments);
            }
        }
    }
    const SyscallCounts redirectedCalls = traceSyscalls(
        {veldran}, true, [&] { return startRedirected({veldran}, answers, transcript, true); });
    const SyscallCounts startCallsOurs = syscallsBeforeFirstKey({veldran});
    const SyscallCounts startCallsFloor =
        syscallsBeforeFirstKey({floorReplay, work + "/responses"});

    std::printf("Whole process, us: median [min-max] of %d interleaved sessions\n", kSessions);
    printRow("", "ours", "floor", "ncurses", "ratio to floor", "target");
    const Spread startRatio = ratios(startOurs, startFloor);
    printRow("start-up to the first screen (" + std::to_string(ours.screenBytes) + " B)",
             spreadText(startOurs, "%.0f"), spreadText(startFloor, "%.0f"), "",
             spreadText(startRatio, "%.2f"),
             std::string("<= 1.25 x floor: ") + verdict(startRatio.median() <= 1.25));
    printRow("start-up, CPU to the first key wait", spreadText(startCpuOurs, "%.0f"),
             spreadText(startCpuFloor, "%.0f"), "",
             number(startCpuOurs.median() / startCpuFloor.median(), "%.2f"), "");
    const double p50 = echoOurs.at(0.5) / echoFloor.at(0.5);
    const double p99 = echoOurs.at(0.99) / echoFloor.at(0.99);
    printRow("echo, p50 of " + std::to_string(echoOurs.v.size()) + " keys",
             number(echoOurs.at(0.5)), number(echoFloor.at(0.5)), number(echoPeer.at(0.5)),
             number(p50, "%.2f"),
             std::string("<= 1.30 x floor, < ncurses: ") +
                 verdict(p50 <= 1.3 && echoOurs.at(0.5) < echoPeer.at(0.5)));
    printRow("echo, p99", number(echoOurs.at(0.99)), number(echoFloor.at(0.99)),
             number(echoPeer.at(0.99)), number(p99, "%.2f"),
             std::string("<= 1.30 x floor, < ncurses: ") +
                 verdict(p99 <= 1.3 && echoOurs.at(0.99) < echoPeer.at(0.99)));
    printRow("echo, key by key", spreadText(echoOurs, "%.0f"), spreadText(echoFloor, "%.0f"), "",
             spreadText(ratios(echoOurs, echoFloor), "%.2f"), "");
    const double cpu = cpuOurs.mean() / cpuFloor.mean();
    printRow("echo, CPU per key (mean)", number(cpuOurs.mean(), "%.1f"),
             number(cpuFloor.mean(), "%.1f"), number(cpuPeer.mean(), "%.1f"), number(cpu, "%.2f"),
             std::string("<= 2.00 x floor: ") + verdict(cpu <= 2.0));
    // Enter to a new screen: the Enters of Example A after which the dialogue clears the
    // screen, named by the screen they bring.
    Spread allOurs, allFloor;
    std::size_t enter = 0;
    for (std::size_t k = 0; k < timedKeys.size(); ++k) {
        if (timedKeys[k] != '\r') continue;
        const char* screen = kScreenAfterEnter[enter++];
        if (screen == nullptr) continue;
        allOurs.v.insert(allOurs.v.end(), enterOurs[k].v.begin(), enterOurs[k].v.end());
        allFloor.v.insert(allFloor.v.end(), enterFloor[k].v.begin(), enterFloor[k].v.end());
        const Spread r = ratios(enterOurs[k], enterFloor[k]);
        printRow("Enter to " + std::string(screen) + " (" +
                     std::to_string(ours.seen[k + 1].size()) + " B)",
                 spreadText(enterOurs[k], "%.0f"), spreadText(enterFloor[k], "%.0f"), "",
                 spreadText(r, "%.2f"),
                 std::string("<= 1.30 x floor: ") + verdict(r.median() <= 1.3));
    }
    const Spread enterRatio = ratios(allOurs, allFloor);
    printRow("Enter to a new screen, all seven", spreadText(allOurs, "%.0f"),
             spreadText(allFloor, "%.0f"), "", spreadText(enterRatio, "%.2f"),
             std::string("<= 1.30 x floor: ") + verdict(enterRatio.median() <= 1.3));
    const Spread runRatio = ratios(runOurs, runCat);
    printRow("redirected, per assessment (x" + std::to_string(kAssessments) + ")",
             spreadText(runOurs, "%.1f"), spreadText(runCat, "%.1f"), "cat",
             spreadText(runRatio, "%.2f"),
             std::string("<= 2.50 x cat: ") + verdict(runRatio.median() <= 2.5));
    if (kCanTrace) {
        auto calls = [&](long number) {
            const auto found = redirectedCalls.find(number);
            return found == redirectedCalls.end() ? 0L : found->second;
        };
        // The transcript's blocks, as many as its bytes fill, and the last one.
        constexpr long kBlock = 256 * 1024;
        const long bytes = static_cast<long>(readFile(transcript).size());
        const long blocks = (bytes + kBlock - 1) / kBlock;
        const long writes = calls(SYS_write), masks = calls(SYS_rt_sigprocmask);
        const std::string figure =
            "redirected, system calls (x" + std::to_string(kAssessments) + ")";
        std::printf(
            "%-36s %ld write() for %ld blocks of 256 KiB, %ld poll(), %ld rt_sigprocmask()"
            "   one write per block, no mask per block: %s\n",
            figure.c_str(), writes, blocks, calls(SYS_poll), masks,
            verdict(writes <= blocks + 1 && masks < blocks));
    }
    std::printf("%-36s %ld KiB (floor %ld KiB)   <= 2560 KiB: %s\n", "peak resident memory",
                rssOurs, rssFloor, verdict(rssOurs <= 2560));
    // The screen, then (when the decoder starts) the keypad mode libtermkey sends itself.
    std::printf("%-36s %ld\n", "write() calls before the first key", ours.writesBeforeFirstKey);
    if (kCanTrace) {
        const long oursCalls = total(startCallsOurs);
        std::printf("%-36s %-18ld %-18ld %-9s %-18s <= 60: %s\n",
                    "system calls before the first key read", oursCalls, total(startCallsFloor), "",
                    "", verdict(oursCalls <= 60));
    } else {
        std::printf("%-36s not counted on this machine\n",
                    "system calls before the first key read");
    }
    std::printf("%-36s %d of %d keys, at most %ld   one per present: %s\n",
                "keys answered with one write()", keysOneWrite, keysTyped, mostWrites,
                verdict(keysOneWrite == keysTyped));
    return 0;
}
