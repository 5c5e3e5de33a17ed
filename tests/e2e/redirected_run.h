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

}  // namespace veldran::e2e
