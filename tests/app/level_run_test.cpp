// Levels run headless to their end: the summary tells how they ended and counts their waves.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <regex>

TEST(LevelRun, BranchesLevelIsLostWhenNothingShootsAndTheSummaryCountsItsWaves) {
    auto r = testing_support::RunBrindlemoor({"--headless", "--scene", "paths_branches", "--seconds", "600"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.out, m,
        std::regex(R"(summary: scene=paths_branches difficulty=3 result=lost waves=(\d+)/(\d+) life=0 )")))
        << r.out;
    EXPECT_LE(std::stoi(m[1]), std::stoi(m[2]));
    EXPECT_GE(std::stoi(m[2]), 3);
}

// The won level asks for the menu in the same frame as its last wave clears; the summary still
// reports the level, as it ended.
TEST(LevelRun, AWonLevelIsReportedWonAfterTheMenuTakesOver) {
    auto r = testing_support::RunBrindlemoor({"--headless", "--scene", "WonLevel", "--seconds", "3",
                                              "--assets", testing_support::TestAssetsDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("summary: scene=WonLevel difficulty=3 result=won waves=2/2 life=9 "),
              std::string::npos)
        << r.out;
}

// A loss opens the load screen, which stops game time: with nothing scripted left to press, the
// headless run ends a second after the freeze instead of waiting for a game time it cannot reach.
TEST(LevelRun, ALostLevelFrozenByItsLoadScreenEndsASecondLater) {
    auto r = testing_support::RunBrindlemoor({"--headless", "--scene", "level_1", "--seconds", "900"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(r.out, m, std::regex(R"(result=lost .* frames=(\d+) game_seconds=([0-9.]+))")))
        << r.out;
    const double playedFrames = std::stod(m[2]) * 60;
    EXPECT_GE(std::stoll(m[1]), playedFrames + 55);
    EXPECT_LE(std::stoll(m[1]), playedFrames + 70);
}
