#include "engine/io/Files.hpp"

#include "engine/Log.hpp"
#include "support/EngineTest.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
namespace Files = engine::Files;

class FilesTest : public testing_support::EngineTest {
protected:
    std::string PathIn(const std::string& name) const { return (dataDir / name).string(); }
};

TEST_F(FilesTest, WriteAtomicCreatesParentsReplacesContentAndLeavesNoTemporary) {
    const std::string path = PathIn("level_1/difficulty_3/wave_2.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "first"));
    ASSERT_TRUE(Files::WriteAtomic(path, "second, longer than the first"));
    EXPECT_EQ(Files::ReadText(path), "second, longer than the first");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FilesTest, AFailureBeforeTheRenameKeepsThePreviousFileAndLogsOneLine) {
    const std::string path = PathIn("save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "good"));
    Files::SetFaultBeforeRenameForTests(true);
    LogCapture log;
    EXPECT_FALSE(Files::WriteAtomic(path, "half-written"));
    EXPECT_EQ(Files::ReadText(path), "good");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(path));

    Files::ResetForTests();
    EXPECT_TRUE(Files::WriteAtomic(path, "after"));
    EXPECT_EQ(Files::ReadText(path), "after");
}

TEST_F(FilesTest, WriteAtomicRefusesAPathItCannotCreate) {
    ASSERT_TRUE(Files::WriteAtomic(PathIn("plain"), "a file, not a directory"));
    LogCapture log;
    EXPECT_FALSE(Files::WriteAtomic(PathIn("plain/inner.json"), "x"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("plain/inner.json"));
}

TEST_F(FilesTest, ReadTextAnswersNothingForMissingFilesAndDirectories) {
    std::string why;
    EXPECT_FALSE(Files::ReadText(PathIn("missing.json"), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(Files::ReadText(dataDir.string()));
    ASSERT_TRUE(Files::WriteAtomic(PathIn("empty.txt"), ""));
    EXPECT_EQ(Files::ReadText(PathIn("empty.txt")), "");
}

TEST_F(FilesTest, ReadTextKeepsBytesExactly) {
    const std::string text("line\r\nnul\0byte \xC3\xA9\n", 19);
    ASSERT_TRUE(Files::WriteAtomic(PathIn("bytes.bin"), text));
    EXPECT_EQ(Files::ReadText(PathIn("bytes.bin")), text);
}

TEST_F(FilesTest, CreateDirectoryIsRecursiveAndExistsSeesIt) {
    const std::string dir = PathIn("a/b/c");
    EXPECT_FALSE(Files::Exists(dir));
    EXPECT_TRUE(Files::CreateDirectory(dir));
    EXPECT_TRUE(Files::Exists(dir));
    EXPECT_TRUE(Files::CreateDirectory(dir)); // already there
}

TEST_F(FilesTest, PatternsMatchWholeFileNames) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"wave_3.json", "wave_*.json", true},
        {"wave_.json", "wave_*.json", true},
        {"wave_3.json.tmp", "wave_*.json", false},
        {"xwave_3.json", "wave_*.json", false},
        {"wave_12.json", "wave_?.json", false},
        {"wave_1.json", "wave_?.json", true},
        {"a.b.c", "*.c", true},
        {"abcabd", "*abd", true},
        {"abc", "*", true},
        {"", "*", true},
        {"abc", "", false},
        {"abc", "a*b*c*", true},
        {"prefs.json", "prefs.json", true},
        {"prefs.jso", "prefs.json", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Files::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " vs " << c.pattern;
}

TEST_F(FilesTest, ListFilesAnswersMatchingFilesSortedAndSkipsDirectories) {
    const std::string dir = PathIn("level_2/difficulty_1");
    for (const char* name : {"wave_3.json", "wave_1.json", "wave_2.json.tmp", "notes.txt", "wave_10.json"})
        ASSERT_TRUE(Files::WriteAtomic(dir + "/" + name, "{}"));
    ASSERT_TRUE(Files::CreateDirectory(dir + "/wave_9.json"));

    const std::vector<std::string> expected = {dir + "/wave_1.json", dir + "/wave_10.json",
                                               dir + "/wave_3.json"};
    EXPECT_EQ(Files::ListFiles(dir, "wave_*.json"), expected);
    EXPECT_EQ(Files::ListFiles(dir).size(), 5u);
    EXPECT_TRUE(Files::ListFiles(PathIn("no_such_dir"), "*").empty());
}

TEST_F(FilesTest, LastWriteTimeReportsTheFileClockAsWallTime) {
    const std::string path = PathIn("stamp.json");
    EXPECT_FALSE(Files::LastWriteTime(path));
    ASSERT_TRUE(Files::WriteAtomic(path, "{}"));
    const auto stamp = std::chrono::system_clock::now() - std::chrono::hours(36);
    fs::last_write_time(path, std::chrono::file_clock::from_sys(stamp));
    auto got = Files::LastWriteTime(path);
    ASSERT_TRUE(got);
    EXPECT_LT(std::chrono::abs(*got - stamp), std::chrono::seconds(1));
}

TEST_F(FilesTest, DataDirFollowsTheOverrideWithoutATrailingSeparator) {
    Files::SetDataDir(PathIn("custom") + "/");
    EXPECT_EQ(Files::DataDir(), PathIn("custom"));
    EXPECT_EQ(Files::DataPath("prefs.json"), PathIn("custom") + "/prefs.json");
    Files::ResetForTests(); // clears the fault only: the override stays
    EXPECT_EQ(Files::DataDir(), PathIn("custom"));
}

TEST_F(FilesTest, DefaultDataDirIsThePerUserPathForTheGame) {
    // SDL builds the per-user path from XDG_DATA_HOME on Linux; keep it inside the scratch directory.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dataDir.string().c_str(), 1);
    Files::SetDataDir("");
    const std::string dir = Files::DataDir();
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fs::path(dir).filename(), "Brindlemoor");
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
}

} // namespace
