// Per-call cost of the number display format and of the number conversion of a typed
// line, each beside the C library's nearest equivalent measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_format.h"
#include "console/typed_number.h"

using namespace veldran;

namespace {

// Numbers the results screens show (Example A and B) and the format's corner cases.
constexpr float kShownNumbers[] = {100.0f,    27.04f,     141925.3f, 0.1157f, 1.157f,
                                   5.0f,      28.5f,      1.108033f, 20.88f,  0.0452f,
                                   1234568.f, 0.0001234f, 1e-20f,    -3.5f,   12345678.f};
// Answers as typed: Example A, and the number rules' other forms.
constexpr std::string_view kTypedLines[] = {"100",  "3",      "7.2", "1",    "0.5",
                                            "0.2",  "0",      "5",   "28.5", " 1 000 ",
                                            "&H1F", "2.5E-2", "7!",  "1E39", "15%"};

template <typename T, std::size_t N>
const T& cycle(const T (&table)[N], std::size_t& i) {
    const T& item = table[i];
    i = (i + 1) % N;
    return item;
}

void formatNumberCall(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(formatNumber(cycle(kShownNumbers, i)));
}

// Peer: seven significant digits by the C library, into a string as formatNumber gives.
void snprintfCall(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[32];
        const int n = std::snprintf(buffer, sizeof buffer, "%.7G", cycle(kShownNumbers, i));
        benchmark::DoNotOptimize(std::string(buffer, n));
    }
}

void parseTypedNumberCall(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseTypedNumber(cycle(kTypedLines, i)));
}

// Peer: the C library's decimal conversion of the same lines (it knows fewer forms).
void strtofCall(benchmark::State& state) {
    std::vector<std::string> lines(std::begin(kTypedLines), std::end(kTypedLines));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& line = lines[i];
        i = (i + 1) % lines.size();
        char* end;
        benchmark::DoNotOptimize(std::strtof(line.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
}

BENCHMARK(formatNumberCall);
BENCHMARK(snprintfCall);
BENCHMARK(parseTypedNumberCall);
BENCHMARK(strtofCall);

// Keeps the time per call of every benchmark (the median of the repetitions when there
// are several) and prints nothing itself.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                last_[name] = run.GetAdjustedRealTime();
        }
    }
    double nanoseconds(const std::string& name) const {
        const auto median = medians_.find(name);
        return median != medians_.end() ? median->second : last_.at(name);
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> last_;
};

void printRow(const char* figure, double ours, const char* peerName, double peer) {
    std::printf("%-34s %9.1f ns   %-22s %9.1f ns   %6.2f\n", figure, ours, peerName, peer,
                ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("%-34s %12s   %-22s %12s   %6s\n", "Per call (median of 9)", "ours", "peer", "peer",
                "ratio");
    printRow("formatNumber", collector.nanoseconds("formatNumberCall"), "snprintf %.7G",
             collector.nanoseconds("snprintfCall"));
    printRow("parseTypedNumber", collector.nanoseconds("parseTypedNumberCall"), "strtof",
             collector.nanoseconds("strtofCall"));
    benchmark::Shutdown();
    return 0;
}
