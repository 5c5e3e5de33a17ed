#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/model_run.h"
#include "e2e/redirected_run.h"
#include "support/screen_dump.h"

namespace veldran::e2e {
namespace {

const std::vector<std::string> kExampleA = {"100", "3", "7.2",  "1", "0.5", "0.2",
                                            "0",   "5", "28.5", "S", "N",   "N"};
constexpr int kResultsAnswered = 10;  // the results stand at the alternative-method question

std::string answersFile(const std::vector<std::string>& answers, std::string_view lineEnd) {
    std::string text;
    for (const std::string& answer : answers)
        text += answer + std::string(lineEnd);
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The results screen's rows above the question after it, as the program run in memory
// shows them.
std::vector<std::string> resultsRows() {
    Typing typed;
    for (int i = 0; i < kResultsAnswered; ++i)
        typed.line(kExampleA[static_cast<std::size_t>(i)]);
    const ModelRun model = runModel(typed.keys);
    std::vector<std::string> rows;
    for (int r = 1; r < model.screen.getCursor().row; ++r)
        rows.push_back(testing::rowText(model.screen, r));
    return rows;
}

bool exitedWithZero(const RedirectedRun& run) {
    return run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0;
}

// Every row of `rows` is a line of `lines`, in the same order.
void expectRowsInOrder(const std::vector<std::string>& rows,
                       const std::vector<std::string>& lines) {
    auto at = lines.begin();
    for (const std::string& row : rows) {
        at = std::find(at, lines.end(), row);
        ASSERT_NE(at, lines.end()) << "missing or out of order: \"" << row << "\"";
    }
}

TEST(RedirectedRun, AnswersWithLfLineEndsGiveTheWholeReport) {
    const RedirectedRun run = runRedirected(answersFile(kExampleA, "\n"));
    EXPECT_TRUE(exitedWithZero(run));
    const std::vector<std::string> lines = linesOf(run.output);
    expectRowsInOrder(resultsRows(), lines);
    EXPECT_NE(run.output.find("DENSITA' DI POTENZA STIMATA E' 1.157 W/m2"), std::string::npos);
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "no escape sequence in a transcript";
    EXPECT_EQ(run.output.find('\a'), std::string::npos);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), " Ciao e buoni DX  73 da Ruvestro");
}

TEST(RedirectedRun, CrLfLineEndsGiveTheSameReport) {
    const RedirectedRun lf = runRedirected(answersFile(kExampleA, "\n"));
    const RedirectedRun crlf = runRedirected(answersFile(kExampleA, "\r\n"));
    EXPECT_TRUE(exitedWithZero(crlf));
    EXPECT_EQ(crlf.output, lf.output);
    expectRowsInOrder(resultsRows(), linesOf(crlf.output));
}

TEST(RedirectedRun, EndOfInputMidQuestionsReportsError62WithoutAKeyPrompt) {
    const RedirectedRun run = runRedirected(answersFile({"100", "3"}, "\n"));
    EXPECT_TRUE(exitedWithZero(run));
    EXPECT_NE(run.output.find("Input oltre la fine del file nel modulo VELDRAN  all'indirizzo "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Premere un tasto"), std::string::npos);
}

TEST(RedirectedRun, Byte3Interrupts) {
    const RedirectedRun run = runRedirected(
        "12\x03"
        "100\n");
    EXPECT_TRUE(exitedWithZero(run));
    EXPECT_NE(run.output.find(" QUAL E' LA POTENZA DEL TRASMETTITORE (W) ? 12*Interruzione*"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Premere un tasto"), std::string::npos);
}

}  // namespace
}  // namespace veldran::e2e
