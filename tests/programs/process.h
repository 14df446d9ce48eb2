#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dv::test {

/// A program that a test has started. It is killed if it is still running when this goes.
class Process {
public:
    /// All that it prints goes to `outputFile`.
    Process(std::vector<std::string> command, std::filesystem::path outputFile);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    /// Waits for its end and gives its exit code; -1 if a signal ended it or it took too long.
    int finish();
    /// Asks it to end, then the same.
    int terminate();
    std::string output() const;

private:
    std::filesystem::path _outputFile;
    pid_t _id = 0;
};

/// Asks again and again, for up to a minute of real time.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

/// Empty for a missing file.
std::string readFile(const std::filesystem::path& file);

} // namespace dv::test
