// Levels run headless to their end: the summary tells how they ended and counts their waves.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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
    // with a screenshot at the end too: it is taken on the frozen frame instead of the run waiting
    // out the real-time guard for a limit the game cannot reach
    for (const bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "with a screenshot at the end" : "no screenshot");
        auto data = testing_support::MakeTempDir("lost-level");
        const std::string png = (data / "end.png").string();
        std::vector<std::string> args = {"--headless", "--scene",    "level_1",    "--seconds",
                                         "900",        "--data-dir", data.string()};
        if (shot) args.insert(args.end(), {"--screenshot", png});
        auto r = testing_support::RunBrindlemoor(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(r.out, m, std::regex(R"(result=lost .* frames=(\d+) game_seconds=([0-9.]+))")))
            << r.out;
        const double playedFrames = std::stod(m[2]) * 60;
        EXPECT_GE(std::stoll(m[1]), playedFrames + 55);
        EXPECT_LE(std::stoll(m[1]), playedFrames + 70);
        EXPECT_EQ(std::filesystem::exists(png), shot);
        std::filesystem::remove_all(data);
    }
}
