// Progress across a restart of the game: two headless runs share one data folder. The second run's
// level starts from the cache and is won at once with no rewards of its own, so what its win
// stores is what it started with; on its own it would store its scene's 0 gold and no perks.
#include "support/GameTest.hpp"
#include "support/RunBinary.hpp"

#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "game/core/TDSave.hpp"

#include <filesystem>
#include <string>
#include <vector>

using Zelvorn::TDSave;
namespace fs = std::filesystem;

namespace {

struct Stored {
    int highest = 0;
    std::vector<int> rsc;
    int perkRsc = 0;
    std::vector<int> perks;
};

class ProgressRun : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The shipped content with the test levels beside level_1.
        assets = testing_support::MakeTempDir("progress-assets");
        fs::copy(testing_support::SourceAssetsDir(), assets, fs::copy_options::recursive);
        for (const char* scene : {"progress_won", "progress_next"})
            fs::copy_file(fs::path(testing_support::TestAssetsDir()) / "scenes" /
                              (std::string(scene) + ".json"),
                          assets / "scenes" / (std::string(scene) + ".json"));
        data = testing_support::MakeTempDir("progress-data");
    }
    void TearDown() override {
        fs::remove_all(assets);
        fs::remove_all(data);
        GameTest::TearDown();
    }

    testing_support::BinaryResult Run(const std::string& scene, bool autoplay) {
        std::vector<std::string> args{"--headless", "--scene",       scene,    "--data-dir", data.string(),
                                      "--assets",   assets.string(), "--seed", "7"};
        if (autoplay)
            args.push_back("--autoplay");
        else
            args.insert(args.end(), {"--seconds", "3"});
        return testing_support::RunBrindlemoor(args);
    }

    // What the data folder holds now, read as the game reads it.
    Stored ReadStore() const {
        engine::Files::SetDataDir(data.string());
        engine::Prefs::Reload();
        return {engine::Prefs::GetInt(TDSave::kHighestLvlID), TDSave::LoadRsc(), TDSave::LoadPerkRsc(),
                TDSave::LoadPerk()};
    }

    fs::path assets, data;
};

TEST_F(ProgressRun, AWonLevelsResourcesAndPerksReachTheNextLevelAfterARestart) {
    auto first = Run("progress_won", false);
    ASSERT_NE(first.out.find("result=won"), std::string::npos) << first.out << first.err;
    const Stored won = ReadStore();
    EXPECT_EQ(won.highest, 1);
    EXPECT_EQ(won.rsc, (std::vector<int>{350, -1})); // 250 + 100 gold; crystal does not carry
    EXPECT_EQ(won.perkRsc, 3);
    EXPECT_EQ(won.perks, (std::vector<int>{0, 5}));

    auto second = Run("progress_next", false);
    ASSERT_NE(second.out.find("result=won"), std::string::npos) << second.out << second.err;
    const Stored next = ReadStore();
    EXPECT_EQ(next.highest, 2);
    EXPECT_EQ(next.rsc, won.rsc);
    EXPECT_EQ(next.perkRsc, won.perkRsc);
    EXPECT_EQ(next.perks, won.perks);
}

// level_1 won by the built-in player: whatever its managers cached is what the next level gets,
// and a next level that has nothing new to add leaves the stored lists as level_1 left them.
TEST_F(ProgressRun, Level1WonByTheBuiltInPlayerHandsOnWhatItCached) {
    auto first = Run("level_1", true);
    ASSERT_NE(first.out.find("scene=level_1 difficulty=3 result=won"), std::string::npos) << first.out;
    const Stored won = ReadStore();

    auto second = Run("progress_next", false);
    ASSERT_NE(second.out.find("result=won"), std::string::npos) << second.out << second.err;
    const Stored next = ReadStore();
    EXPECT_EQ(next.highest, 2);
    EXPECT_FALSE(won.perks.empty()) << "the built-in player buys perks in level_1";
    EXPECT_EQ(next.perkRsc, won.perkRsc);
    EXPECT_EQ(next.perks, won.perks);
    // The next level starts from what was carried (its own 0 gold when nothing was) and re-applies
    // the bought perks, some of which pay gold once at every level start: never less than carried.
    ASSERT_EQ(next.rsc.size(), 2u);
    EXPECT_GE(next.rsc[0], won.rsc.empty() ? 0 : won.rsc[0]);
    EXPECT_EQ(next.rsc[1], -1) << "crystal does not carry";
}

} // namespace
