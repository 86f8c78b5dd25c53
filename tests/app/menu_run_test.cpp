// The menu through the executable: the game opens on it, a scripted tap on a difficulty of the first
// level shows the tutorial and a second tap starts the level, and a star earned on level 1 unlocks
// level 2, which a drag and a tap then start directly.
#include "game/saves/GameSaveData.hpp"
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing_support::RunBrindlemoor;
using testing_support::SummaryLine;

namespace {

// Points of the shipped menu in script pixels (1366 x 768, top-left origin).
constexpr const char* kEasy = "456 717";
constexpr const char* kMedium = "683 717";

class MenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        data = testing_support::MakeTempDir("menu-data");
        script = data / "input.txt";
    }
    void TearDown() override {
        fs::remove_all(data);
        if (!assets.empty()) fs::remove_all(assets);
    }
    testing_support::BinaryResult Run(const std::string& lines, int frames,
                                      std::vector<std::string> extra = {}) {
        std::ofstream(script) << lines;
        std::vector<std::string> args{"--headless",    "--frames",   std::to_string(frames), "--input",
                                      script.string(), "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunBrindlemoor(args);
    }
    fs::path data, script, assets;
};

} // namespace

TEST_F(MenuRun, WithoutASceneTheGameOpensTheMenu) {
    auto r = RunBrindlemoor({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SummaryLine(r.out).rfind("summary: scene=Menu ", 0), 0u) << r.out;
}

TEST_F(MenuRun, OnTheFirstLevelADifficultyShowsTheTutorialAndATapThenStartsTheLevel) {
    // the tutorial slides in for 3 s (180 frames); a tap before it is in place does nothing
    auto early = Run(std::string("frame 10 tap ") + kEasy + "\nframe 100 tap 683 384\n", 200);
    EXPECT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(SummaryLine(early.out).rfind("summary: scene=Menu ", 0), 0u) << early.out;

    auto r = Run(std::string("frame 10 tap ") + kEasy + "\nframe 250 tap 683 384\n", 260);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SummaryLine(r.out).rfind("summary: scene=level_1 difficulty=1 result=running waves=0/10 ", 0),
              0u)
        << r.out;
}

TEST_F(MenuRun, AStarOnTheFirstLevelUnlocksTheSecondWhichATapStartsAtOnce) {
    // The shipped content, with a stand-in for level_2 where the content has none yet.
    assets = testing_support::MakeTempDir("menu-assets");
    fs::copy(testing_support::SourceAssetsDir(), assets, fs::copy_options::recursive);
    if (!fs::exists(assets / "scenes" / "level_2.json"))
        std::ofstream(assets / "scenes" / "level_2.json") << "{\"objects\": []}\n";

    const std::string drag = "frame 5 drag 1300 384 162 384 10\n"; // one card to the left
    const std::string tap = std::string("frame 40 tap ") + kMedium + "\n";
    auto locked = Run(drag + tap, 60, {"--assets", assets.string()});
    EXPECT_EQ(SummaryLine(locked.out).rfind("summary: scene=Menu ", 0), 0u)
        << "level 2 needs a star: " << locked.out;

    // Hard won on level 1: the file written after the last of its 10 waves (the file of the last wave
    // itself, which a lost run leaves too, no longer earns the star)
    Zelvorn::GameSaveData save;
    save.levelNumber = 1;
    save.difficulty = 3;
    save.waveNumber = 11;
    save.totalWaves = 10;
    save.lives = 4;
    fs::create_directories(data / "Brindlemoor" / "level_1" / "difficulty_3");
    std::ofstream(data / "Brindlemoor" / "level_1" / "difficulty_3" / "wave_11.json") << save.ToJson();

    auto r = Run(drag + tap, 60, {"--assets", assets.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SummaryLine(r.out).rfind("summary: scene=level_2 ", 0), 0u) << r.out;
}
