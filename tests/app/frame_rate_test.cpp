// One seed, one game: the shipped levels played by the built-in player (the endless one for ten
// minutes of game time) end in the same state at 30, 60 and 144 frames per second, and
// --frame-rate takes only rates it can run.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include "app/CommandLine.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// The summary without the fields that count frames or clocks: frames, the game time reached by the
// last frame (a frame ends past the step that ended the level by up to one frame) and wall time.
std::string SummaryOfTheGame(const std::string& out) {
    static const std::regex clocks(R"( (frames|game_seconds|wall_seconds)=\S+)");
    return std::regex_replace(testing_support::SummaryLine(out), clocks, "");
}

} // namespace

TEST(FrameRate, EachShippedLevelEndsInTheSameStateAtEveryFrameRate) {
    struct Case {
        const char* level;
        const char* seed;
        const char* seconds = "3600"; // game time: the authored levels end long before
    };
    // level_3 seed 2 was once lost at 60 frames per second and won at 30 and 144
    const Case cases[] = {{"level_1", "1"}, {"level_2", "7"}, {"level_3", "2"},
                          {"level_4", "3"}, {"level_5", "2"}, {"level_endless", "3", "600"}};
    const char* const rates[] = {"30", "60", "144"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " seed " + c.seed);
        std::vector<std::unique_ptr<testing_support::RunningBrindlemoor>> runs; // side by side
        for (const char* rate : rates)
            runs.push_back(std::make_unique<testing_support::RunningBrindlemoor>(
                std::vector<std::string>{"--headless", "--autoplay", "--scene", c.level, "--seed", c.seed,
                                         "--frame-rate", rate, "--seconds", c.seconds}));
        std::vector<std::string> games;
        for (auto& run : runs) {
            const testing_support::BinaryResult r = run->Finish();
            ASSERT_EQ(r.status, 0) << r.err;
            games.push_back(SummaryOfTheGame(r.out));
        }
        EXPECT_TRUE(
            std::regex_search(games[0], std::regex(R"( result=(won|lost|running) .* state=[0-9a-f]{16}$)")))
            << games[0];
        for (std::size_t i = 1; i < games.size(); ++i)
            EXPECT_EQ(games[i], games[0]) << "at " << rates[i] << " frames per second";
    }
}

// The recorded level_1 session addressed by step: two cannons, an upgrade, an early wave and Fire
// Storm, then the level is lost in the same state at 30 and 144 frames per second.
TEST(FrameRate, AStepAddressedSessionPlaysOneGameAtEveryFrameRate) {
    const std::string script = testing_support::TestAssetsDir() + "/input/level_1_steps.txt";
    const char* const rates[] = {"30", "144"};
    std::vector<std::unique_ptr<testing_support::RunningBrindlemoor>> runs;
    for (const char* rate : rates)
        runs.push_back(std::make_unique<testing_support::RunningBrindlemoor>(
            std::vector<std::string>{"--headless", "--scene", "level_1", "--input", script, "--seconds",
                                     "900", "--frame-rate", rate}));
    std::vector<std::string> games;
    for (auto& run : runs) {
        const testing_support::BinaryResult r = run->Finish();
        ASSERT_EQ(r.status, 0) << r.err;
        games.push_back(SummaryOfTheGame(r.out));
    }
    EXPECT_TRUE(std::regex_search(
        games[0],
        std::regex(
            R"( result=lost .* abilities=1 bonus=[0-9]+ life_lost=[0-9]+ earned=[0-9/]+ unspent=[0-9/]+ state=[0-9a-f]{16}$)")))
        << games[0];
    EXPECT_EQ(games[1], games[0]);
}

// A game resumed from a save plays on alike at every frame rate: the level is reloaded before any
// step runs and the built-in player starts on the step the restore ends.
TEST(FrameRate, AGameResumedFromASaveIsTheSameAtEveryFrameRate) {
    const auto data = testing_support::MakeTempDir("frame-rate-resume");
    const std::vector<std::string> game{"--headless", "--autoplay", "--scene",    "level_1",
                                        "--seed",     "3",          "--data-dir", data.string()};
    ASSERT_EQ(testing_support::RunBrindlemoor(game).status, 0); // leaves a save for every wave
    std::vector<std::string> games;
    for (const char* rate : {"30", "144"}) {
        std::vector<std::string> resumed = game;
        resumed.insert(resumed.end(), {"--load-wave", "3", "--frame-rate", rate});
        const testing_support::BinaryResult r = testing_support::RunBrindlemoor(resumed);
        ASSERT_EQ(r.status, 0) << r.err;
        games.push_back(SummaryOfTheGame(r.out));
    }
    EXPECT_TRUE(std::regex_search(games[0], std::regex(R"( result=won .* state=[0-9a-f]{16}$)"))) << games[0];
    EXPECT_EQ(games[1], games[0]);
    std::filesystem::remove_all(data);
}

TEST(FrameRate, TheOptionTakesOneToAThousandFramesPerSecond) {
    struct Case {
        const char* value;
        double rate; // when accepted
    };
    const Case cases[] = {{"1", 1},   {"30", 30},   {"144", 144}, {"59.94", 59.94}, {"1000", 1000},
                          {"0", 0},   {"0.5", 0},   {"1001", 0},  {"-60", 0},       {"nan", 0},
                          {"inf", 0}, {"60fps", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const app::ParseResult r = app::ParseCommandLine({"--frame-rate", c.value});
        if (c.rate == 0) {
            EXPECT_NE(r.error.find(std::string("--frame-rate needs frames per second from 1 to 1000, not '") +
                                   c.value + "'"),
                      std::string::npos)
                << r.error;
            continue;
        }
        EXPECT_EQ(r.error, "");
        EXPECT_DOUBLE_EQ(r.options.frameRate, c.rate);
    }
    EXPECT_DOUBLE_EQ(app::ParseCommandLine({}).options.frameRate, 60);
    const testing_support::BinaryResult refused =
        testing_support::RunBrindlemoor({"--headless", "--scene", "level_1", "--frame-rate", "0"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--frame-rate needs"), std::string::npos) << refused.err;
}
