// Keys and Quit through the command line's --input: Space calls the wave early (the summary's bonus
// counts it) and F speeds the game up (fewer frames for the same game time), both addressed by step;
// Quit on the menu and on the pause screen ends the run before its time is up.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string ScriptFile(const std::string& tag, const std::string& text) {
    const std::filesystem::path path = testing_support::MakeTempDir(tag) / "input.txt";
    std::ofstream(path) << text;
    return path.string();
}

std::string SummaryField(const std::string& out, const std::string& key) {
    std::smatch m;
    const std::string line = testing_support::SummaryLine(out);
    return std::regex_search(line, m, std::regex(" " + key + "=(\\S+)")) ? m[1].str() : "";
}

} // namespace

TEST(KeysRun, SpaceCallsTheWaveEarlyAndFSpeedsTheGameUpByStep) {
    struct Case {
        const char* script;
        const char* bonus;        // the early call's: 2 gold a second left of the first count-down
        int minFrames, maxFrames; // 3 s of game time at 60 frames a second, and a frame per key action
    };
    const Case cases[] = {
        {"", "0", 180, 181},
        {"step 51 key Space\n", "14", 180, 184},         // called with 7 of its 8 s left
        {"step 10 key F\n", "0", 90, 100},               // twice as fast from the 10th step
        {"step 10 key F\nstep 12 key F\n", "0", 50, 62}, // and four times from the 12th
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> args{"--headless", "--scene", "level_1", "--seconds", "3"};
        if (*c.script) args.insert(args.end(), {"--input", ScriptFile("keys-run", c.script)});
        auto r = testing_support::RunBrindlemoor(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(SummaryField(r.out, "bonus"), c.bonus) << r.out;
        const std::string frames = SummaryField(r.out, "frames");
        ASSERT_FALSE(frames.empty()) << r.out;
        EXPECT_GE(std::stoi(frames), c.minFrames) << r.out;
        EXPECT_LE(std::stoi(frames), c.maxFrames) << r.out;
    }
}

TEST(KeysRun, QuitOnTheMenuAndOnThePauseScreenEndsTheGame) {
    struct Case {
        const char* scene;
        const char* script; // points of the 1366 x 768 reference, top-left origin
    };
    const Case cases[] = {
        {"Menu", "frame 5 tap 236 44\n"}, // the menu's Quit, top left beside Settings
        {"level_1", "frame 5 key Escape\nframe 30 tap 683 564\n"}, // the pause screen's last button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        auto r = testing_support::RunBrindlemoor({"--headless", "--scene", c.scene, "--seconds", "60",
                                                  "--input", ScriptFile("quit-run", c.script)});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string frames = SummaryField(r.out, "frames");
        ASSERT_FALSE(frames.empty()) << r.out;
        EXPECT_LT(std::stoi(frames), 60) << "quit long before the run's 60 s";
    }
}
