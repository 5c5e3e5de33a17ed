#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldran::e2e {

// What a run with standard input from a file and standard output into a pipe left.
struct RedirectedRun {
    std::optional<int> status;  // the wait status; none if the run had to be killed
    std::string output;
};

// Runs the built program with `input` as its standard input file.
RedirectedRun runRedirected(std::string_view input);

// A file in the temporary folder holding `contents`; removed with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view contents);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A named pipe in a folder of its own under the temporary folder; both removed with the
// object. The path is empty when it could not be made.
class TemporaryFifo {
public:
    TemporaryFifo();
    ~TemporaryFifo();
    TemporaryFifo(const TemporaryFifo&) = delete;
    TemporaryFifo& operator=(const TemporaryFifo&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace veldran::e2e
