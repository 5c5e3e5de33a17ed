// `veldran report` through the built program: it hands the command line to the report
// program beside it and passes on that program's output and exit status.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace veldran::e2e {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string out;
};

Finished runShell(const std::string& commandLine) {
    Finished r;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ReportProgram, TheProgramRunsTheReportWithItsArgumentsAndStatus) {
    char pattern[] = "/tmp/veldran-report-e2e-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string pdf = (dir / "station.pdf").string();
    const std::string program = VELDRAN_BINARY;
    const std::string example = std::string(VELDRAN_SOURCE_DIR) + "/docs/examples/station.toml";

    // The example station has configurations over the limits: status 1, the file written.
    const Finished report =
        runShell(program + " report --station " + example + " -o " + pdf + " 2>&1");
    EXPECT_EQ(report.status, 1) << report.out;
    EXPECT_NE(report.out.find(pdf), std::string::npos) << report.out;
    const Finished info = runShell("pdfinfo " + pdf);
    EXPECT_NE(info.out.find("Pages:"), std::string::npos) << info.out;

    const Finished version = runShell(program + " report --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("veldran ", 0), 0u) << version.out;

    const Finished bad = runShell(program + " report --station " + (dir / "none.toml").string() +
                                  " -o " + pdf + ".2 2>&1");
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_FALSE(fs::exists(pdf + ".2"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace veldran::e2e
