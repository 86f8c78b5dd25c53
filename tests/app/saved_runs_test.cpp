// The run options of saved runs: --difficulty and --load-wave on the command line, the summary's
// difficulty, and whole headless games that leave a save for every cleared wave and resume from one.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include "app/CommandLine.hpp"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using testing_support::Occurrences;
using testing_support::RunBrindlemoor;
using testing_support::SummaryLine;
namespace fs = std::filesystem;

namespace {

// Gives bare entry names in sorted order, because a directory iterator promises no order and
// callers compare whole lists with ==. A folder that does not exist gives an empty list, so a run
// that saved nothing shows up as a mismatch instead of an exception.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Calls the parser inside the test process, so no game starts. The first row pins the defaults:
// difficulty 3 and no wave.
TEST(SavedRunOptions, DifficultyAndLoadWaveTakeOnlyTheirNumbers) {
    struct Case {
        std::vector<std::string> args;
        // Refused rows hold 0 here as filler; the loop moves on before reading it.
        int difficulty;          // when accepted
        std::optional<int> wave; // when accepted
        const char* error;       // fragment of the refusal; "" accepted
    };
    // "+1" and "1.0" equal 1 as numbers and are still refused: the value has to be written as the
    // plain digit.
    const Case cases[] = {
        {{}, 3, {}, ""},
        {{"--difficulty", "1"}, 1, {}, ""},
        {{"--difficulty", "2", "--load-wave", "4"}, 2, 4, ""},
        {{"--difficulty", "0"}, 0, {}, "--difficulty needs 1 (Easy), 2 (Medium) or 3 (Hard), not '0'"},
        {{"--difficulty", "4"}, 0, {}, "not '4'"},
        {{"--difficulty", "easy"}, 0, {}, "not 'easy'"},
        {{"--difficulty", "+1"}, 0, {}, "not '+1'"},
        {{"--difficulty", "1.0"}, 0, {}, "not '1.0'"},
        {{"--difficulty"}, 0, {}, "option --difficulty needs a value"},
        {{"--load-wave", "0"}, 0, {}, "--load-wave needs a wave number >= 1, not '0'"},
        {{"--load-wave", "-2"}, 0, {}, "not '-2'"},
        {{"--load-wave", "x"}, 0, {}, "not 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const app::ParseResult r = app::ParseCommandLine(c.args);
        // An accepted row's "" starts with the terminating zero, so this is false for it. A
        // refused row is judged by its message alone, and its options are not looked at.
        if (*c.error) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            continue;
        }
        // A failure here leaves the whole test, so the rows after it do not run.
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.difficulty, c.difficulty);
        EXPECT_EQ(r.options.loadWave, c.wave);
    }
}

// Each refusal has its own cause: a value the parser rejects, a save that is not in the data
// folder, and a scene that is not a level. The exit status is 2 for all three.
TEST(SavedRuns, ARefusedDifficultyOrAWaveWithoutASaveExitsTwoWithAMessage) {
    auto data = testing_support::MakeTempDir("saved-runs-refused");
    auto bad = RunBrindlemoor(
        {"--headless", "--scene", "level_1", "--difficulty", "5", "--data-dir", data.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--difficulty needs 1 (Easy), 2 (Medium) or 3 (Hard), not '5'"),
              std::string::npos);
    EXPECT_EQ(bad.out.find("summary:"), std::string::npos);

    // No --difficulty is given, so the message below names the default, 3.
    auto none = RunBrindlemoor(
        {"--headless", "--verbose", "--scene", "level_1", "--load-wave", "4", "--data-dir", data.string()});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("No save file found for Level 1, Wave 4 on difficulty 3."), std::string::npos)
        << none.err;
    EXPECT_NE(none.err.find("--load-wave 4"), std::string::npos) << none.err;

    auto notALevel = RunBrindlemoor({"--headless", "--scene", "Headless", "--load-wave", "2", "--data-dir",
                                     data.string(), "--assets", testing_support::TestAssetsDir()});
    EXPECT_EQ(notALevel.status, 2);
    EXPECT_NE(notALevel.err.find("--load-wave needs a level scene; 'Headless' is not one"), std::string::npos)
        << notALevel.err;
    fs::remove_all(data);
}

// The three runs share one data folder and depend on their order: the first writes the wave 4 save
// that the other two load.
TEST(SavedRuns, AWonGameLeavesASaveForEveryWaveAndResumesFromWaveFourToWinAgain) {
    auto data = testing_support::MakeTempDir("saved-runs");
    const std::vector<std::string> base{"--headless",   "--scene", "level_1",    "--autoplay",
                                        "--difficulty", "1",       "--data-dir", data.string()};
    auto first = RunBrindlemoor(base);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(std::regex_search(SummaryLine(first.out),
                                  std::regex(R"(^summary: scene=\w+ difficulty=1 result=won waves=10/10 )")))
        << SummaryLine(first.out);
    // A save carries the number of the wave to play next: clearing wave 1 writes wave_2.json and
    // clearing the tenth writes wave_11.json, which makes ten files and no wave_1.json.
    std::vector<std::string> expected;
    for (int w = 2; w <= 11; ++w) expected.push_back("wave_" + std::to_string(w) + ".json");
    // Text order differs from wave order: wave_10.json and wave_11.json come before wave_2.json,
    // as they do in FileNames.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(data / "Brindlemoor/level_1/difficulty_1"), expected);
    EXPECT_FALSE(fs::exists(data / "Brindlemoor/level_1/difficulty_3")); // only the run's difficulty
    EXPECT_EQ(Occurrences(first.err, "Error saving game"), 0);

    // The start of the resumed game: three waves cleared, the fourth on its count-down.
    std::vector<std::string> shortRun = base;
    // Three seconds keep the game short of clearing wave 4, so the summary still reads 3/10 and
    // running.
    shortRun.insert(shortRun.end(), {"--verbose", "--load-wave", "4", "--seconds", "3"});
    auto start = RunBrindlemoor(shortRun);
    ASSERT_EQ(start.status, 0) << start.err;
    EXPECT_TRUE(
        std::regex_search(SummaryLine(start.out),
                          std::regex(R"(^summary: scene=level_1 difficulty=1 result=running waves=3/10 )")))
        << SummaryLine(start.out);
    EXPECT_EQ(Occurrences(start.err, "Game loaded successfully!"), 1);

    // Starts again from base, so the three-second limit of the short run does not cut this game
    // off.
    std::vector<std::string> resume = base;
    resume.insert(resume.end(), {"--load-wave", "4"});
    auto second = RunBrindlemoor(resume);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(std::regex_search(SummaryLine(second.out),
                                  std::regex(R"(^summary: scene=\w+ difficulty=1 result=won waves=10/10 )")))
        << SummaryLine(second.out);
    // Resuming at wave 4 clears waves 4 to 10, whose saves are numbered 5 to 11, so a match also
    // needs the first run's earlier files to be still there.
    EXPECT_EQ(FileNames(data / "Brindlemoor/level_1/difficulty_1"), expected); // replaced, none added
    fs::remove_all(data);
}

// A plain file holding the folder's name stops the folder from being made whatever rights the user
// running the test has.
TEST(SavedRuns, ASaveFolderThatCannotBeMadeIsOneWarningAndTheGamePlaysOn) {
    auto data = testing_support::MakeTempDir("saved-runs-blocked");
    std::ofstream(data / "Brindlemoor") << "a file where the save folder goes";
    auto r = RunBrindlemoor(
        {"--headless", "--scene", "level_1", "--autoplay", "--seconds", "60", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Exactly one, however many waves are cleared: the warning must not come back at each save.
    EXPECT_EQ(Occurrences(r.err, "plays without saving"), 1) << r.err;
    EXPECT_EQ(Occurrences(r.err, "Error saving game"), 0);
    // The leading [1-9] rules out waves=0, so the run did reach points where it would have saved;
    // without that the counts above would prove little.
    EXPECT_TRUE(std::regex_search(SummaryLine(r.out), std::regex(R"(waves=[1-9][0-9]*/10 )")))
        << r.out; // cleared some
    fs::remove_all(data);
}
