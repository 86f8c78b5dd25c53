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

} // namespace testing_support
