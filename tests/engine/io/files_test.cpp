/*
 * Checks the file layer that saves, preferences and event logs go through, on real files in a
 * scratch data directory. A typical test prepares a path, calls one operation, and then looks at
 * three things: the answer, the log lines, and what is on disk, including leftovers. Failures are
 * brought about by fault hooks, by links, pipes and folders placed in the way, or by process
 * limits. A fault stays set until ResetForTests clears it, so a test that goes on to a normal
 * write or read has to reset first.
 */
#include "engine/io/Files.hpp"

#include "engine/Log.hpp"
#include "support/EngineTest.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h> // setrlimit
#include <sys/stat.h>     // mkfifo
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    // Any other entry in the folder, such as a temporary file from either write, fails the test.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename(), "wave_2.json") << "left behind: " << entry.path();
}

TEST_F(FilesTest, AFailureBeforeTheRenameKeepsThePreviousFileAndLogsOneLine) {
    const std::string path = PathIn("save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "good"));
    // Makes the write fail at the last moment before the new content would take over the name, so
    // a reader must still find the old content whole.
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
    // The parent of the target is a regular file, so the folder it would need cannot be created.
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
    // An empty file answers an empty string, not nothing, so callers can tell it from a missing
    // one.
    EXPECT_EQ(Files::ReadText(PathIn("empty.txt")), "");
}

TEST_F(FilesTest, ReadTextKeepsBytesExactly) {
    // The explicit length keeps the inner NUL, at which a plain C string would end. It counts 18
    // bytes of text and the literal's own terminator, so the content ends in a NUL as well. The CR
    // LF pair would show any newline translation.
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
    // A star may stand for no characters at all (wave_.json), a question mark for exactly one
    // (wave_12.json fails). For abcabd against *abd the matcher has to give up its first try at ab
    // and go on from the later one.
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
    // A folder whose name fits the pattern, to show that the type of an entry counts and not just
    // its name.
    ASSERT_TRUE(Files::CreateDirectory(dir + "/wave_9.json"));

    // The order is that of plain text, not of numbers: wave_10 comes before wave_3 because 1 sorts
    // before 3.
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
    // A day and a half back, so the time of the write just made cannot be mistaken for the stamp.
    const auto stamp = std::chrono::system_clock::now() - std::chrono::hours(36);
    fs::last_write_time(path, std::chrono::file_clock::from_sys(stamp));
    auto got = Files::LastWriteTime(path);
    ASSERT_TRUE(got);
    // The tolerance leaves room for file systems that store times more coarsely than the clock.
    EXPECT_LT(std::chrono::abs(*got - stamp), std::chrono::seconds(1));
}

TEST_F(FilesTest, DataDirFollowsTheOverrideWithoutATrailingSeparator) {
    // The separator at the end is dropped, so joining a file name to the folder gives one slash
    // and not two.
    Files::SetDataDir(PathIn("custom") + "/");
    EXPECT_EQ(Files::DataDir(), PathIn("custom"));
    EXPECT_EQ(Files::DataPath("prefs.json"), PathIn("custom") + "/prefs.json");
    Files::ResetForTests(); // clears the fault only: the override stays
    EXPECT_EQ(Files::DataDir(), PathIn("custom"));
}

TEST_F(FilesTest, DefaultDataDirIsThePerUserPathForTheGame) {
    // SDL builds the per-user path from XDG_DATA_HOME on Linux; keep it inside the scratch directory.
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dataDir.string().c_str(), 1);
    Files::SetDataDir("");
    const std::string dir = Files::DataDir();
    // The environment is put back before any expectation runs. A variable that was not set is
    // removed again, since set-but-empty is a different state.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fs::path(dir).filename(), "Brindlemoor");
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
}

// Links and special files: what someone else put in the data folder is never written through or replaced.
TEST_F(FilesTest, ALinkAtATemporaryNameIsNotWrittenThrough) {
    const std::string path = PathIn("prefs.json");
    const std::string victim = PathIn("victim.txt");
    ASSERT_TRUE(Files::WriteAtomic(victim, "untouched"));
    // These are the names the next writes would pick for their temporary files, so the write meets
    // a link at the very name it wants. It has to move on to another name instead of opening or
    // deleting what is there.
    std::vector<std::string> planted = Files::NextTemporaryNamesForTests(path, 3);
    planted.push_back(path + ".tmp"); // the fixed name of earlier versions
    for (const auto& name : planted) fs::create_symlink(victim, name);

    ASSERT_TRUE(Files::WriteAtomic(path, "ours"));
    EXPECT_EQ(Files::ReadText(path), "ours");
    EXPECT_EQ(Files::ReadText(victim), "untouched");
    for (const auto& name : planted) EXPECT_TRUE(fs::is_symlink(name)) << name;
}

TEST_F(FilesTest, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    const std::string victim = PathIn("victim.txt");
    ASSERT_TRUE(Files::WriteAtomic(victim, "untouched"));
    const std::string link = PathIn("link.json"), dangling = PathIn("dangling.json"),
                      fifo = PathIn("fifo.json");
    fs::create_symlink(victim, link);
    fs::create_symlink(PathIn("nowhere"), dangling);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(PathIn("folder.json"));

    // Four kinds of target: a link to a real file, a link to nothing, a pipe and a folder. Both
    // ways of writing must refuse each one, with one error per call.
    for (const std::string& target : {link, dangling, fifo, PathIn("folder.json")}) {
        SCOPED_TRACE(target);
        // symlink_status looks at the entry itself; status would follow the link and report on its
        // target.
        const auto typeBefore = fs::symlink_status(target).type();
        LogCapture log;
        EXPECT_FALSE(Files::WriteAtomic(target, "ours"));
        EXPECT_FALSE(Files::WriteNew(target, "ours"));
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
        EXPECT_TRUE(log.Contains("not a regular file"));
        EXPECT_EQ(fs::symlink_status(target).type(), typeBefore);
    }
    EXPECT_EQ(Files::ReadText(victim), "untouched");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(PathIn("nowhere")));
    // A refused write must not leave its temporary file behind either.
    for (const auto& entry : fs::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(FilesTest, AppendRefusesLinksAndFifosAndKeepsATornLineApart) {
    const std::string victim = PathIn("victim.txt");
    ASSERT_TRUE(Files::WriteAtomic(victim, "untouched"));
    fs::create_symlink(victim, PathIn("link.ndjson"));
    ASSERT_EQ(::mkfifo(PathIn("fifo.ndjson").c_str(), 0600), 0);
    {
        LogCapture log;
        EXPECT_FALSE(Files::Append(PathIn("link.ndjson"), "x\n"));
        EXPECT_FALSE(Files::Append(PathIn("fifo.ndjson"), "x\n")); // returns at once, no reader needed
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    EXPECT_EQ(Files::ReadText(victim), "untouched");

    const std::string log = PathIn("events.ndjson");
    ASSERT_TRUE(Files::WriteAtomic(log, "torn"));
    // With true, a newline goes in first if the file does not end in one: torn gets it, while the
    // next append finds a finished line and adds none.
    ASSERT_TRUE(Files::Append(log, "a\n", true));
    ASSERT_TRUE(Files::Append(log, "b\n", true));
    EXPECT_EQ(Files::ReadText(log), "torn\na\nb\n");
}

TEST_F(FilesTest, WriteNewAndMoveAsideNeverReplaceAFile) {
    const std::string a = PathIn("a.json"), b = PathIn("b.json");
    ASSERT_TRUE(Files::WriteNew(a, "first"));
    ASSERT_TRUE(Files::WriteAtomic(b, "other"));
    LogCapture log;
    EXPECT_FALSE(Files::WriteNew(a, "second"));
    // A plain rename would silently replace b, so the move has to refuse a target that already
    // exists.
    EXPECT_FALSE(Files::MoveAside(a, b));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(Files::ReadText(a), "first");
    EXPECT_EQ(Files::ReadText(b), "other");
    EXPECT_TRUE(Files::MoveAside(a, PathIn("c.json")));
    EXPECT_EQ(Files::ReadText(PathIn("c.json")), "first");
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(FilesTest, FoldersAreSyncedAfterTheRenameAndAfterCreatingFolders) {
    std::vector<std::string> synced;
    Files::SetDirectorySyncObserverForTests([&](const std::string& dir) { synced.push_back(dir); });
    const std::string path = PathIn("new/deeper/save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "x"));
    // Each folder made is recorded in its parent; the rename in the file's own folder, last.
    const std::vector<std::string> expected{dataDir.string(), PathIn("new"), PathIn("new/deeper")};
    EXPECT_EQ(synced, expected);

    synced.clear();
    ASSERT_TRUE(Files::WriteAtomic(path, "y"));
    // On the second write the folders exist already, so only the rename needs recording.
    EXPECT_EQ(synced, std::vector<std::string>{PathIn("new/deeper")});
}

// The new file is in place when only the folder sync after the rename fails: the write succeeds and
// says that it may not survive a power cut.
TEST_F(FilesTest, AFailedFolderSyncAfterTheRenameIsSaidNotReportedAsAFailedWrite) {
    const std::string path = PathIn("save.json");
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    Files::SetDirectorySyncFaultForTests(true);
    LogCapture log;
    EXPECT_TRUE(Files::WriteAtomic(path, "new"));
    EXPECT_EQ(Files::ReadText(path), "new");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("could not sync its folder"));
}

TEST_F(FilesTest, ReadTextRefusesAnOversizedFileAndHonoursTheReadFault) {
    const std::string big = PathIn("big.json");
    // The comma expression creates the empty file first and then yields its path, which is
    // stretched to one byte over the limit.
    fs::resize_file((Files::WriteAtomic(big, ""), big), Files::MaxReadBytes + 1); // sparse: costs no disk
    std::string why;
    EXPECT_FALSE(Files::ReadText(big, &why));
    EXPECT_NE(why.find("larger than"), std::string::npos);

    const std::string small = PathIn("small.json");
    ASSERT_TRUE(Files::WriteAtomic(small, "{}"));
    // The fault is tied to this one path. The file itself is untouched, so it reads normally after
    // the reset.
    Files::SetReadFaultForTests(small);
    EXPECT_FALSE(Files::ReadText(small, &why));
    Files::ResetForTests();
    EXPECT_EQ(Files::ReadText(small), "{}");
}

// ---- hostile files -----------------------------------------------------------------------------

// What sits at a path the game reads is refused unless it is a plain file within the size asked for;
// nothing blocks (a FIFO with no writer) and a link never hands over its target.
TEST_F(FilesTest, ReadTextTakesOnlyARegularFileWithinItsSizeAndNeverFollowsALink) {
    const std::string secret = PathIn("secret.txt");
    ASSERT_TRUE(Files::WriteAtomic(secret, "private"));
    ::chmod(secret.c_str(), 0600);
    fs::create_symlink(secret, PathIn("link.json"));
    ASSERT_EQ(::mkfifo(PathIn("fifo.json").c_str(), 0600), 0);
    fs::create_directory(PathIn("folder.json"));
    ASSERT_TRUE(Files::WriteAtomic(PathIn("eleven.json"), "01234567890"));
    // Each case pairs a file with a fragment of the reason it must be refused for, so being
    // refused on other grounds does not pass.
    const struct {
        const char* name;
        std::uintmax_t maxBytes;
        const char* reason;
    } cases[] = {
        {"link.json", Files::MaxReadBytes, "link"},
        {"fifo.json", Files::MaxReadBytes, "not a regular"},
        {"folder.json", Files::MaxReadBytes, "not a regular"},
        {"eleven.json", 10, "larger than 10 bytes"},
        {"missing.json", Files::MaxReadBytes, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(Files::ReadText(PathIn(c.name), &why, c.maxBytes));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // The limit is inclusive: the same 11 bytes are refused at 10 and read at 11.
    EXPECT_EQ(Files::ReadText(PathIn("eleven.json"), nullptr, 11), "01234567890");
}

// A folder on the way to a file in the data directory that is a link elsewhere is refused, not
// written through; the data directory itself may be a link (where the player chose to keep it).
TEST_F(FilesTest, ALinkAmongTheDataFoldersIsRefusedAndNothingLandsWhereItPoints) {
    // Lies outside the data directory, so anything that ends up in it must have come through the
    // link.
    const fs::path elsewhere = testing_support::MakeTempDir("elsewhere");
    const fs::path linkedData = testing_support::MakeTempDir("linked-data");
    fs::create_directories(dataDir / "Brindlemoor");
    fs::create_directory_symlink(elsewhere, dataDir / "Brindlemoor/level_1");
    fs::create_directory_symlink(dataDir, linkedData / "data");

    // The link is a folder in the middle of the path, not the last part, so checking the target
    // alone would miss it.
    const std::string wave = PathIn("Brindlemoor/level_1/difficulty_3/wave_2.json");
    LogCapture log;
    EXPECT_FALSE(Files::WriteAtomic(wave, "{}"));
    EXPECT_FALSE(Files::CreateDirectory(PathIn("Brindlemoor/level_1/difficulty_2")));
    EXPECT_FALSE(Files::Append(PathIn("Brindlemoor/level_1/events.ndjson"), "x\n"));
    // One error each for the write, the folder creation and the append; none of the three was
    // given a string for the reason.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(log.Count("is a link"), 3);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    std::string why;
    EXPECT_FALSE(Files::WriteAtomic(wave, "{}", &why));
    EXPECT_NE(why.find("Brindlemoor/level_1' is a link"), std::string::npos) << why;
    EXPECT_EQ(log.Count(LogLevel::Error), 3); // told to the caller instead

    // Now the data directory itself is reached through a link. That is accepted, and the file
    // turns up in the real folder behind it.
    Files::SetDataDir((linkedData / "data").string());
    EXPECT_TRUE(Files::WriteAtomic(Files::DataPath("prefs.json"), "{}"));
    EXPECT_TRUE(fs::exists(dataDir / "prefs.json"));
    // Both folders were made by this test outside the data directory, so it removes them itself.
    fs::remove_all(elsewhere);
    fs::remove_all(linkedData);
}

TEST_F(FilesTest, AVeryLongFolderPathIsRefusedBeforeAnythingIsMade) {
    // 6000 characters is beyond the 4096 that Linux allows for a path.
    std::string deep = dataDir.string();
    while (deep.size() < 6000) deep += "/a";
    std::string why;
    EXPECT_FALSE(Files::CreateDirectory(deep, &why));
    EXPECT_NE(why.find("longer than"), std::string::npos) << why;
    // Not even the first missing folder was made, so the length is checked before the work begins
    // and not when some level fails.
    EXPECT_FALSE(fs::exists(dataDir / "a"));
}

// The temporary files of writes cut off by a kill: those of a process that is gone (or of this one,
// which is in the middle of no write) are removed; anything else is left.
TEST_F(FilesTest, StaleTemporariesOfGoneWritersAreRemovedAndNothingElse) {
    const pid_t gone = ::fork();
    // _exit ends the child at once, without running exit handlers or flushing buffers copied from
    // the test process.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // The child has been waited for by now, so its process id is free. Without the wait it would
    // linger as a zombie, and its id would still count as in use.
    const std::string goneTmp = "wave_2.json.tmp-" + std::to_string(gone) + "-3";
    const std::string ownTmp = "prefs.json.tmp-" + std::to_string(::getpid()) + "-1";
    // The parent of the test process is still running, so its file may belong to a write in
    // progress and has to stay.
    const std::string liveTmp = "wave_3.json.tmp-" + std::to_string(::getppid()) + "-1";
    // The later names come close to the pattern but lack a part: no process id, letters in place
    // of one, or no number after the last dash.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {goneTmp, true},          {ownTmp, true},
        {liveTmp, false},         {"wave_4.json.tmp", false},
        {"notes.tmp-x-1", false}, {"wave_5.json.tmp-12-", false},
        {"wave_6.json", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(Files::WriteAtomic(PathIn(c.name), "partial"));
    // Named like a leftover of the gone process, but a link and not a regular file, so it is kept.
    fs::create_symlink(PathIn("wave_6.json"), PathIn("wave_7.json.tmp-" + std::to_string(gone) + "-1"));

    EXPECT_EQ(Files::RemoveStaleTemporaries(dataDir.string()), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(PathIn(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(PathIn("wave_7.json.tmp-" + std::to_string(gone) + "-1")));
}

// A full disk stops an append part-way: the part written is cut back, so the file holds whole lines.
TEST_F(FilesTest, AnAppendCutShortByAFullDiskIsCutBack) {
    const std::string path = PathIn("events.ndjson");
    ASSERT_TRUE(Files::Append(path, "first\n"));
    // A file size limit stands in for the full disk: the write stops at it (SIGXFSZ ignored).
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // The file holds 6 bytes, so 4 more fit before the write stops: seco would be left behind if
    // the append did not cut it off again. Only the soft limit is lowered, so it can be raised
    // back without privileges.
    limit.rlim_cur = 10;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    // The answer is kept and checked later, because the limit applies to every file the process
    // writes and has to be lifted first.
    const bool appended = Files::Append(path, "second, too long to fit\n", true, &why);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(appended);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Files::ReadText(path), "first\n");
    // The file ends in a whole line again, so this append adds no extra newline and leaves no gap.
    ASSERT_TRUE(Files::Append(path, "third\n", true));
    EXPECT_EQ(Files::ReadText(path), "first\nthird\n");
}

} // namespace
