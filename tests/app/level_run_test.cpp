// Levels run headless to their end: the summary tells how they ended and counts their waves.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <regex>

TEST(LevelRun, BranchesLevelIsLostWhenNothingShootsAndTheSummaryCountsItsWaves) {
    auto data = testing_support::MakeTempDir("paths-branches");
    auto r = testing_support::RunBrindlemoor(
        {"--headless", "--scene", "paths_branches", "--seconds", "600", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex(R"(summary: scene=paths_branches difficulty=3 result=lost waves=(\d+)/(\d+) life=0 )")))
        << r.out;
    EXPECT_LE(std::stoi(m[1]), std::stoi(m[2]));
    EXPECT_GE(std::stoi(m[2]), 3);
    std::filesystem::remove_all(data);
}

// The won level asks for the menu in the same frame as its last wave clears; the summary still
// reports the level as it ended.
TEST(LevelRun, AWonLevelIsReportedWonAfterTheMenuTakesOver) {
    auto data = testing_support::MakeTempDir("won-level");
    auto r =
        testing_support::RunBrindlemoor({"--headless", "--scene", "WonLevel", "--seconds", "3", "--data-dir",
                                         data.string(), "--assets", testing_support::TestAssetsDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("summary: scene=Menu difficulty=3 result=won waves=2/2 life=9 "), std::string::npos)
        << r.out;
    std::filesystem::remove_all(data);
}
