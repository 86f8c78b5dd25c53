// A resumed game is the game that was saved: the file holds everything the state hash covers, so on
// the step its restore ends the resumed level stands part for part (life, resources, waves and
// count-down, abilities, every tower, the random source, the built-in player) as the uninterrupted
// game stood when the file was written; and from there the game plays on to the same end.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include "engine/io/Serialize.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The --state-trace lines without their step numbers: one state per step.
std::vector<std::string> StepStates(const fs::path& trace) {
    std::vector<std::string> states;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) states.push_back(line.substr(line.find(' ') + 1));
    return states;
}

std::string StateOf(const std::string& out) {
    std::smatch m;
    const std::string line = testing_support::SummaryLine(out);
    return std::regex_search(line, m, std::regex(R"(state=([0-9a-f]{16}))")) ? m[1].str() : "";
}

fs::path SaveFile(const fs::path& data, int level, int wave) {
    return data / "Brindlemoor" / ("level_" + std::to_string(level)) / "difficulty_3" /
           ("wave_" + std::to_string(wave) + ".json");
}

// Written with no creep on the field, no shot in flight and no wave spawning, so that the file holds
// the whole game.
bool Settled(const fs::path& file) {
    const engine::Json doc = engine::Json::parse(testing_support::ReadFile(file), nullptr, false);
    return doc.is_object() && doc.value("resume", engine::Json::object()).value("settled", false);
}

struct Level {
    const char* scene;
    int number;
    const char* seed;
    std::vector<int> waves;   // the saves to resume from; empty: the first settled one from wave 3
                              // on and the last settled one the game wrote
    const char* seconds = ""; // a limit for the endless level
    int waveCount = 0;        // the level's waves (the save after the last records the win); 0: endless
};

// The waves whose save was written settled, in order, up to `last` (0: all).
std::vector<int> SettledWaves(const fs::path& data, int level, int last) {
    std::vector<int> waves;
    const fs::path folder = SaveFile(data, level, 0).parent_path();
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, m, std::regex(R"(wave_(\d+)\.json)")) && Settled(entry.path()) &&
            (last == 0 || std::stoi(m[1]) <= last))
            waves.push_back(std::stoi(m[1]));
    }
    std::sort(waves.begin(), waves.end());
    return waves;
}

// The first settled save from wave 3 on and the last one.
std::vector<int> ThirdAndLastSettled(const std::vector<int>& settled) {
    std::vector<int> picked;
    for (int w : settled)
        if (w >= 3) {
            picked.push_back(w);
            break;
        }
    if (!settled.empty() && (picked.empty() || settled.back() != picked.front()))
        picked.push_back(settled.back());
    return picked;
}

std::vector<std::string> GameArgs(const Level& l, const fs::path& data) {
    std::vector<std::string> args{"--headless", "--autoplay", "--scene",    l.scene,
                                  "--seed",     l.seed,       "--data-dir", data.string()};
    if (*l.seconds) args.insert(args.end(), {"--seconds", l.seconds});
    return args;
}

} // namespace

TEST(ExactResume, EachShippedLevelResumesStandingAsTheGameDidWhenTheSaveWasWritten) {
    // Saves written with creeps on the field resume the open wave from its start; the settled ones
    // are picked from what the game wrote (the endless level keeps the latest twenty and every tenth).
    const Level levels[] = {{"level_1", 1, "3", {}, "", 10}, {"level_2", 2, "7", {}, "", 12},
                            {"level_3", 3, "2", {}, "", 15}, {"level_4", 4, "3", {}, "", 14},
                            {"level_5", 5, "2", {}, "", 15}, {"level_endless", 6, "1", {}, "300"}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.scene);
        const fs::path root = testing_support::MakeTempDir(std::string("exact-resume-") + l.scene);
        std::vector<std::string> game = GameArgs(l, root / "game");
        game.insert(game.end(), {"--state-trace", (root / "game.txt").string()});
        const testing_support::BinaryResult played = testing_support::RunBrindlemoor(game);
        ASSERT_EQ(played.status, 0) << played.err;
        const std::vector<std::string> states = StepStates(root / "game.txt");
        const std::set<std::string> seen(states.begin(), states.end());

        const std::vector<int> waves =
            ThirdAndLastSettled(SettledWaves(root / "game", l.number, l.waveCount));
        EXPECT_FALSE(waves.empty()) << "no save was written settled";
        for (int wave : waves) {
            SCOPED_TRACE("wave " + std::to_string(wave));
            const fs::path data = root / ("resumed_" + std::to_string(wave));
            fs::copy(root / "game", data, fs::copy_options::recursive);
            std::vector<std::string> resumed{"--headless",    "--autoplay",
                                             "--scene",       l.scene,
                                             "--seed",        l.seed,
                                             "--data-dir",    data.string(),
                                             "--load-wave",   std::to_string(wave),
                                             "--seconds",     "0.2",
                                             "--state-trace", (data / "trace.txt").string()};
            const testing_support::BinaryResult r = testing_support::RunBrindlemoor(resumed);
            ASSERT_EQ(r.status, 0) << r.err;
            // The restore ends within the first few steps, on a state the game went through.
            const std::vector<std::string> after = StepStates(data / "trace.txt");
            bool met = false;
            for (std::size_t i = 0; i < after.size() && i < 5 && !met; ++i) met = seen.count(after[i]) > 0;
            EXPECT_TRUE(met) << "the resumed level never stood as the game did";
        }
        fs::remove_all(root);
    }
}

// From the saves it wrote settled (the first from wave 3 on and the last, on the endless level within
// its time limit) the built-in player plays each level on to the very end state of the game that
// wrote them: creeps step in spawn order, whatever the object pool's reuse, and waits on
// game time count steps, not the clock.
TEST(ExactResume, ALevelResumedFromItsSavesEndsInTheStateOfTheUninterruptedGame) {
    const Level levels[] = {{"level_1", 1, "1", {}, "", 10},     {"level_1", 1, "3", {}, "", 10},
                            {"level_2", 2, "7", {}, "", 12},     {"level_3", 3, "2", {}, "", 15},
                            {"level_4", 4, "3", {}, "", 14},     {"level_5", 5, "2", {}, "", 15},
                            {"level_endless", 6, "3", {}, "300"}};
    for (const Level& l : levels) {
        SCOPED_TRACE(std::string(l.scene) + " seed " + l.seed);
        const fs::path root = testing_support::MakeTempDir(std::string("exact-resume-end-") + l.scene);
        std::vector<std::string> game = GameArgs(l, root / "game");
        game.insert(game.end(), {"--state-trace", (root / "game.txt").string()});
        const testing_support::BinaryResult played = testing_support::RunBrindlemoor(game);
        ASSERT_EQ(played.status, 0) << played.err;
        ASSERT_NE(StateOf(played.out), "");
        const std::vector<std::string> states = StepStates(root / "game.txt");
        ASSERT_FALSE(states.empty());
        const std::vector<int> waves =
            ThirdAndLastSettled(SettledWaves(root / "game", l.number, l.waveCount ? l.waveCount + 1 : 0));
        ASSERT_FALSE(waves.empty()) << "no settled save from wave 3 on";
        for (int wave : waves) {
            SCOPED_TRACE("wave " + std::to_string(wave));
            const fs::path data = root / ("resumed_" + std::to_string(wave));
            fs::copy(root / "game", data, fs::copy_options::recursive);
            std::vector<std::string> resumed = GameArgs(l, data);
            resumed.insert(resumed.end(), {"--load-wave", std::to_string(wave), "--state-trace",
                                           (data / "trace.txt").string()});
            const testing_support::BinaryResult r = testing_support::RunBrindlemoor(resumed);
            ASSERT_EQ(r.status, 0) << r.err;
            if (l.waveCount) {
                EXPECT_EQ(StateOf(r.out), StateOf(played.out)) << r.out;
                continue;
            }
            // The endless level stops on its time limit, which the resumed game reaches later in the
            // game: it must stand, on the step the uninterrupted game ended on, as that game did.
            const std::vector<std::string> after = StepStates(data / "trace.txt");
            std::size_t met = 0, at = 0;
            for (std::size_t i = 0; i < after.size() && i < 5 && !met; ++i)
                if (auto it = std::find(states.begin(), states.end(), after[i]); it != states.end()) {
                    met = i + 1;
                    at = static_cast<std::size_t>(it - states.begin());
                }
            ASSERT_NE(met, 0u) << "the resumed level never stood as the game did";
            const std::size_t end = met - 1 + (states.size() - 1 - at);
            ASSERT_LT(end, after.size());
            EXPECT_EQ(after[end], states.back());
        }
        fs::remove_all(root);
    }
}
