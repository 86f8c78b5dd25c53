// Runs the brindlemoor executable with arguments and collects its exit status and output.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct BinaryResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Without a --data-dir among `args` the run gets a scratch data folder of its own.
BinaryResult RunBrindlemoor(const std::vector<std::string>& args, const std::string& prefix = "");

// The last summary line of a run's output without its line end; empty when the run printed none.
std::string SummaryLine(const std::string& out);
// The summary line up to its wall-clock time, which differs from run to run; empty without one.
std::string SummaryWithoutWallTime(const std::string& out);

} // namespace testing_support
