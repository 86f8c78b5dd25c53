// A shipped path level run headless for ten minutes with nothing shooting: it is lost, and the
// summary counts its waves.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <regex>

TEST(PathLevelRun, BranchesLevelIsLostAndTheSummaryCountsItsWaves) {
    auto data = testing_support::MakeTempDir("paths-branches");
    auto r = testing_support::RunBrindlemoor(
        {"--headless", "--scene", "paths_branches", "--seconds", "600", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m, std::regex(R"(summary: scene=paths_branches result=lost waves=(\d+)/(\d+) life=0 )")))
        << r.out;
    EXPECT_LE(std::stoi(m[1]), std::stoi(m[2]));
    EXPECT_GE(std::stoi(m[2]), 3);
    std::filesystem::remove_all(data);
}
