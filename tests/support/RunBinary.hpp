// Runs the brindlemoor executable with arguments and collects its exit status and output.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

struct BinaryResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Without a --data-dir among `args` the run gets a scratch data folder of its own.
BinaryResult RunBrindlemoor(const std::vector<std::string>& args, const std::string& prefix = "");

// A brindlemoor process running beside the test, its output read through pipes, so that a test
// acts on what the process says instead of on the clock. Without a --data-dir among `args` the
// run gets a scratch data folder of its own. A process still running when this goes is killed.
class RunningBrindlemoor {
public:
    explicit RunningBrindlemoor(const std::vector<std::string>& args);
    ~RunningBrindlemoor();
    RunningBrindlemoor(const RunningBrindlemoor&) = delete;
    RunningBrindlemoor& operator=(const RunningBrindlemoor&) = delete;

    // Reads its error output up to the end of a line containing `text`; false when the output
    // ends first (the process exited without saying it).
    bool WaitForErrorLine(const std::string& text);
    void Signal(int signal);
    // Reads both outputs to their end and waits for the exit; the error output read so far included.
    BinaryResult Finish();

private:
    // Waits for either output to have something and reads it; false once both have ended.
    bool Pump();

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
    std::filesystem::path scratch_;
};

// How many times `part` occurs in `text` (a run's output), overlapping ones too.
int Occurrences(const std::string& text, const std::string& part);

// The last summary line of a run's output without its line end; empty when the run printed none.
std::string SummaryLine(const std::string& out);
// The summary line without its wall-clock time, which differs from run to run; empty without one.
std::string SummaryWithoutWallTime(const std::string& out);

} // namespace testing_support
