// The built-in player: with it the first level is won, without it lost; one seed gives one game;
// and over a game it builds, upgrades, sells, calls waves early, buys perks and fires abilities.
#include "support/LevelTest.hpp"
#include "support/RunBinary.hpp"

#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"
#include "app/Runner.hpp"
#include "engine/core/World.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

using testing_support::RunBrindlemoor;
using testing_support::SummaryWithoutWallTime;

namespace {

// The figures event the level's end wrote to the analytics file; null when there is none.
nlohmann::json LevelFigures(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "analytics.ndjson");
    nlohmann::json found;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded() && event.value("event", "") == "figures") found = event;
    }
    return found;
}

// The number after `key=` in the summary line.
int SummaryNumber(const std::string& summary, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(summary, m, std::regex(" " + key + "=([0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

} // namespace

// The level's end also writes its statistics to the analytics file, won or lost, with the figures
// the summary reports.
TEST(Autoplay, WinsTheFirstLevelWhichIsLostWithoutIt) {
    struct Case {
        std::vector<std::string> args;
        std::string expect;
        bool won;
    };
    const Case cases[] = {
        // a won level hands over to the menu; the summary reports the level and its result
        {{"--headless", "--autoplay", "--scene", "level_1"},
         R"(^summary: scene=level_1 difficulty=3 result=won waves=10/10 life=[1-9][0-9]* towers=[1-9][0-9]* perks=[1-9][0-9]* abilities=[1-9][0-9]* bonus=[0-9]+ )",
         true},
        {{"--headless", "--scene", "level_1", "--seconds", "900"},
         R"(^summary: scene=level_1 difficulty=3 result=lost waves=[0-9]/10 life=0 towers=0 perks=[0-9]+ abilities=0 bonus=0 )",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        const std::filesystem::path data = testing_support::MakeTempDir("autoplay-figures");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data.string()});
        auto r = RunBrindlemoor(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string summary = SummaryWithoutWallTime(r.out);
        EXPECT_TRUE(std::regex_search(summary, std::regex(c.expect))) << r.out.substr(r.out.rfind("summary"));

        const nlohmann::json event = LevelFigures(data);
        ASSERT_TRUE(event.is_object()) << "no figures event in the analytics file";
        EXPECT_EQ(event["progression01"], "Level_1");
        EXPECT_EQ(event["status"], c.won ? 2 : 3);
        const nlohmann::json& f = event["figures"];
        EXPECT_EQ(f["won"], c.won);
        EXPECT_EQ(f["stars"], c.won ? 3 : 0);
        EXPECT_EQ(f["wavesCleared"], SummaryNumber(summary, "waves"));
        EXPECT_EQ(f["abilitiesFired"], SummaryNumber(summary, "abilities"));
        EXPECT_EQ(f["towers"].empty(), !c.won) << "the towers' damage, by kind";
        if (c.won) {
            EXPECT_GT(f["rscEarned"][0].get<int>(), 0);
            EXPECT_GT(f["rscSpent"][0].get<int>(), 0);
        } else {
            EXPECT_GT(f["lifeLost"].get<int>(), 0);
        }
    }
}

TEST(Autoplay, OneSeedGivesOneGame) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        auto r = RunBrindlemoor({"--headless", "--autoplay", "--scene", "level_1", "--seed", "1234"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string summary = SummaryWithoutWallTime(r.out);
        ASSERT_NE(summary, "") << r.out;
        if (run == 0)
            first = summary;
        else
            EXPECT_EQ(summary, first);
    }
}

class AutoplayInLevel : public testing_support::LevelTest {};

TEST_F(AutoplayInLevel, BuildsUpgradesSellsAndCallsWavesEarlyOverAGame) {
    // On Easy the level leaves the player room to call waves early.
    Zelvorn::GameSettings::Difficulty = 1;
    Zelvorn::GameSettings::DifficultyMultiplier = 0.7f;
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
    engine::Ref<app::Autoplay> player = engine::CreateObject("Autoplay")->AddComponent<app::Autoplay>();
    // Read at the render stage: a won level gives way to the menu, and the player with it.
    bool over = false, won = false;
    int built = 0, upgraded = 0, sold = 0, early = 0, perks = 0, abilities = 0, activations = 0;
    engine::Engine::SetRenderHook([&] {
        if (!Zelvorn::GameControl::instance || !player) return;
        over = Zelvorn::GameControl::IsGameOver();
        won = Zelvorn::GameControl::HasPlayerWon();
        built = player->builtCount;
        upgraded = player->upgradeCount;
        sold = player->soldCount;
        early = player->earlyWaveCount;
        perks = player->perkCount;
        abilities = player->abilityCount;
        activations = 0;
        if (auto* list = Zelvorn::AbilityManager::GetAbilityList())
            for (const auto& a : *list) activations += a.useCount;
    });
    while (!over && engine::Time::time < 1200) engine::Engine::RunFrame(1.0 / 30.0);
    engine::Engine::SetRenderHook(nullptr);
    EXPECT_TRUE(won);
    EXPECT_GT(built, 5);
    EXPECT_GT(upgraded, 0);
    EXPECT_GT(sold, 0);
    EXPECT_GT(early, 0);
    EXPECT_GT(perks, 0);
    EXPECT_GT(abilities, 0);
    // every activation the player counts is one the ability manager took
    EXPECT_EQ(activations, abilities);
}

TEST(Autoplay, AHeadlessRunWithoutALimitLastsUntilTheLevelEnds) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        bool stopAtLevelEnd;
        std::optional<double> secondsLimit;
    };
    const Case cases[] = {
        {{"--autoplay"}, true, true, 3600.0},
        {{"--autoplay", "--seconds", "5"}, true, false, 5.0},
        {{"--autoplay"}, false, false, {}}, // a window plays on until it is closed
        {{}, true, false, 10.0},
    };
    for (const Case& c : cases) {
        auto parsed = app::ParseCommandLine(c.args);
        ASSERT_EQ(parsed.error, "");
        EXPECT_TRUE(parsed.options.autoplay == (c.args.size() > 0));
        app::RunPlan plan = app::PlanRun(parsed.options, c.headless);
        EXPECT_EQ(plan.stopAtLevelEnd, c.stopAtLevelEnd) << ::testing::PrintToString(c.args);
        EXPECT_EQ(plan.secondsLimit, c.secondsLimit) << ::testing::PrintToString(c.args);
    }
}
