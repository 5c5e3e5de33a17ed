// The built program with arguments: the evaluate command as a script runs it, its output
// and status read back.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with args, standard output to outPath (a scratch file when empty).
Finished runProgram(const std::vector<std::string>& args, std::string outPath = "") {
    const std::filesystem::path dir = ::testing::TempDir();
    // ctest runs the tests side by side: each process its own files.
    const std::string stem = "evaluate_e2e_" + std::to_string(::getpid());
    const std::string errPath = (dir / (stem + ".err")).string();
    if (outPath.empty()) outPath = (dir / (stem + ".out")).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || null < 0) ::_exit(120);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::setenv("TEXTDOMAINDIR", VELDRAN_BUILD_LOCALEDIR, 1);
        std::vector<char*> argv{const_cast<char*>(VELDRAN_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VELDRAN_BINARY, argv.data());
        ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Finished f;
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (outPath != "/dev/full") {
        f.out = slurp(outPath);
        std::filesystem::remove(outPath);
    }
    f.err = slurp(errPath);
    std::filesystem::remove(errPath);
    return f;
}

const std::string kStation = std::string(VELDRAN_SOURCE_DIR) + "/docs/examples/station.toml";

TEST(EvaluateProgram, TheExampleStationAsTextAndJson) {
    const Finished text = runProgram({"evaluate", "--station", kStation, "--lang=en"});
    EXPECT_EQ(text.status, 1);  // the station has configurations over the limits
    EXPECT_EQ(text.err, "");
    EXPECT_TRUE(text.out.ends_with(
        "8 configurations: 2 within the limits, 6 over; groups over the limits: 1\n"))
        << text.out;

    const Finished json = runProgram({"evaluate", "--station", kStation, "--format", "json"});
    EXPECT_EQ(json.status, 1);
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["summary"]["over"], 6);
    EXPECT_EQ(document["configurations"].size(), 8u);
    EXPECT_EQ(document["station"]["callsign"], "IZ0XYZ");
}

TEST(EvaluateProgram, StatusTwoForBadInputWithNothingOnStandardOutput) {
    const Finished f = runProgram(
        {"evaluate", "--power=5", "--gain=2", "--distance=5", "--frequency=14", "--pwer=3"});
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err.rfind("veldran evaluate: ", 0), 0u) << f.err;
}

TEST(EvaluateProgram, AnOutputThatCannotBeWrittenIsNoVerdict) {
    const Finished f = runProgram({"evaluate", "--station", kStation}, "/dev/full");
    EXPECT_EQ(f.status, 2);
    EXPECT_NE(f.err.find("write error"), std::string::npos) << f.err;
}

TEST(EvaluateProgram, VersionAndWithinStatus) {
    const Finished version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("veldran ", 0), 0u);
    const Finished within = runProgram(
        {"evaluate", "--power=5", "--gain=2", "--distance=10", "--frequency=14", "--format=csv"});
    EXPECT_EQ(within.status, 0) << within.err;
    EXPECT_EQ(within.out.rfind("index,name,", 0), 0u);
}

}  // namespace
