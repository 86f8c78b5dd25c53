// The executable against hostile inputs on its command line and in its data folder: input scripts
// that are not files, empty or monstrous folder names, a save for a wave the level lacks, and the
// temporary files that kills leave behind.
#include "app/InputScript.hpp"
#include "game/saves/GameSaveData.hpp"
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h> // mkfifo
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testing_support::Occurrences;
using testing_support::RunBrindlemoor;
using testing_support::SummaryLine;
namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
pid_t GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

class HostileInputTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }
    const fs::path dir = testing_support::MakeTempDir("hostile");
};

} // namespace

// Each is refused before the run with exit status 2 and one message naming the file; a FIFO without a
// writer would block a reader that waited on it, so the test ends only if none does.
TEST_F(HostileInputTest, AnInputScriptThatIsNotAFileWithinItsCapIsRefusedAtOnce) {
    const std::string folder = (dir / "folder.txt").string(), fifo = (dir / "fifo.txt").string(),
                      big = (dir / "big.txt").string(), link = (dir / "link.txt").string();
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(big) << "frame 1 key Space\n";
    fs::resize_file(big, app::InputScript::kMaxFileBytes + 1); // sparse: costs no disk
    std::ofstream(dir / "script.txt") << "frame 1 key Space\n";
    fs::create_symlink(dir / "script.txt", link);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{folder, "not a regular file"},
                 {fifo, "not a regular file"},
                 {big, "larger than"},
                 {(dir / "missing.txt").string(), "no such file"},
                 {link, "link"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = RunBrindlemoor({"--headless", "--scene", "Menu", "--input", c.path});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(Occurrences(r.err, c.path), 1) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(HostileInputTest, AnEmptyOrOverlongDataFolderIsRefused) {
    std::string deep = dir.string();
    while (deep.size() < 6000) deep += "/a";
    const struct {
        std::string dataDir;
        const char* reason;
    } cases[] = {{"", "--data-dir needs a folder name"}, {deep, "longer than"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataDir.size());
        auto r = RunBrindlemoor({"--headless", "--scene", "Menu", "--data-dir", c.dataDir});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(Occurrences(r.err, c.reason), 1) << r.err;
        EXPECT_EQ(SummaryLine(r.out), "");
    }
    EXPECT_FALSE(fs::exists(dir / "a"));
}

// A save of the first level (10 waves) for wave 12 is refused as a whole: exit 2, not a run that
// half-applies it and starts over at wave 1.
TEST_F(HostileInputTest, LoadingAWaveTheLevelLacksEndsWithStatusTwo) {
    Zelvorn::GameSaveData save;
    save.lives = 1;
    save.resources = {9999, 99};
    save.levelNumber = 1;
    save.waveNumber = 12;
    save.difficulty = 3;
    save.totalWaves = 10;
    const fs::path folder = dir / "data/Brindlemoor/level_1/difficulty_3";
    fs::create_directories(folder);
    std::ofstream(folder / "wave_12.json") << save.ToJson();
    auto r = RunBrindlemoor({"--headless", "--scene", "level_1", "--difficulty", "3", "--load-wave", "12",
                             "--frames", "5", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(Occurrences(r.err, "beyond the level's 10 waves"), 1) << r.err;
    EXPECT_TRUE(fs::exists(folder / "wave_12.json.damaged"));
}

TEST_F(HostileInputTest, TemporaryFilesOfWritesCutOffByAKillAreGoneAfterStartUp) {
    const std::string gone = std::to_string(GonePid());
    const fs::path data = dir / "data", folder = data / "Brindlemoor/level_1/difficulty_3";
    fs::create_directories(folder);
    const std::vector<fs::path> stale = {folder / ("wave_2.json.tmp-" + gone + "-4"),
                                         data / ("prefs.json.tmp-" + gone + "-1")};
    const std::vector<fs::path> kept = {folder / "wave_2.json.tmp", folder / "notes.txt"};
    for (const auto& f : stale) std::ofstream(f) << "{\"tow";
    for (const auto& f : kept) std::ofstream(f) << "x";
    auto r = RunBrindlemoor({"--headless", "--scene", "Menu", "--frames", "1", "--data-dir", data.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}
