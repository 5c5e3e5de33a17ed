#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/redirected_run.h"
#include "e2e/terminal_run.h"

namespace veldran::e2e {
namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Many answers to the power question, each refused, so each stays in the transcript; then
// Ctrl+C. No answer comes near the 255-character line, so how the keys are batched does not
// change what is shown.
std::string manyRefusedAnswers(std::mt19937& random, int count) {
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> letter('a', 'j');
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        for (int n = length(random); n > 0; --n)
            bytes += static_cast<char>(letter(random));
        bytes += '\r';
    }
    return bytes + '\x03';
}

// Typed or pasted on a terminal in chunks of any size, at any pace, every byte reaches the
// line editor, in order: the transcript is the one the same bytes make from a file.
TEST(Paste, EveryByteArrivesInOrderWhateverTheChunks) {
    std::mt19937 random(1223);
    const std::string bytes = manyRefusedAnswers(random, 600);
    const std::string expected = runRedirected(bytes).output;
    ASSERT_NE(expected.find("*Interruzione*"), std::string::npos);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const TemporaryFile output("");
        RunOptions options;
        options.outputFile = output.path();
        TerminalRun run(options);
        ASSERT_TRUE(run.waitUntil([&] {
            termios now = run.settingsNow();
            return (now.c_lflag & (ICANON | ECHO)) == 0;
        }));
        std::uniform_int_distribution<std::size_t> chunk(1, 4096);
        std::uniform_int_distribution<int> pause(0, 3);
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t size = std::min(chunk(random), bytes.size() - at);
            run.send(std::string_view(bytes).substr(at, size));
            at += size;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        }
        const auto status = run.waitForExit();
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        const std::string got = contentsOf(output.path());
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected)
            << "first difference at byte "
            << std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
                   got.begin();
    }
}

}  // namespace
}  // namespace veldran::e2e
