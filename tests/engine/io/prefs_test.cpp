/*
 * Exercises a key-value store kept as one JSON object on disk: it is loaded on first use, answers
 * from memory, and is rewritten at each change through a temporary file and a rename. The tests
 * break that path at chosen points, with fault switches in Files, a damaged or linked file, or a
 * process killed while writing, and then compare memory with disk. Reload is the hinge of these
 * checks, as it drops what memory holds and reads the file again. Store and switches are shared
 * state, so the fixture resets the store around each test, and a switch has to be cleared before a
 * later write or read is expected to succeed.
 */
#include "engine/io/Prefs.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"
#include "support/EngineTest.hpp"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h> // chmod
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;
namespace Files = engine::Files;
namespace Prefs = engine::Prefs;

class PrefsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base is set up before the store is reset and torn down after it, so both resets run
        // while the base's set-up is in place.
        EngineTest::SetUp();
        Prefs::ResetForTests();
    }
    void TearDown() override {
        Prefs::ResetForTests();
        EngineTest::TearDown();
    }
    // Looks at the disk, not at the store's memory. The ordered type keeps keys in file order, so
    // a dump can be compared as text. A file that can't be read gives JSON null, while malformed
    // text throws and fails the test.
    static nlohmann::ordered_json FileJson() {
        return nlohmann::ordered_json::parse(Files::ReadText(Prefs::FilePath()).value_or("null"));
    }
};

TEST_F(PrefsTest, LivesInTheDataDirectory) {
    EXPECT_EQ(Prefs::FilePath(), (dataDir / "prefs.json").string());
}

// Without a given default the answers are 0, 0.0 and the empty string. Asking for a key must not
// create it: HasKey still says no after the reads above it.
TEST_F(PrefsTest, MissingKeysAnswerTheDefaults) {
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID"), 0);
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID", 4), 4);
    EXPECT_EQ(Prefs::GetFloat("Zelvorn_Volume_SFX"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("Zelvorn_Volume_SFX", 0.8f), 0.8f);
    EXPECT_EQ(Prefs::GetString("name"), "");
    EXPECT_EQ(Prefs::GetString("name", "none"), "none");
    EXPECT_FALSE(Prefs::HasKey("Zelvorn_HighestLvlID"));
}

TEST_F(PrefsTest, ValuesSurviveAReloadFromDisk) {
    Prefs::SetInt("Zelvorn_HighestLvlID", 7);
    Prefs::SetInt("negative", -123456);
    Prefs::SetFloat("Zelvorn_Volume_SFX", 0.1f);
    // The smallest normal float. The comparisons after the reload are exact, so the decimal text
    // on disk must bring back the very same bits.
    Prefs::SetFloat("tiny", 1.17549435e-38f);
    Prefs::SetString("player", "Ada \xC3\xA9 \"quoted\"");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID"), 7);
    EXPECT_EQ(Prefs::GetInt("negative"), -123456);
    EXPECT_EQ(Prefs::GetFloat("Zelvorn_Volume_SFX"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(Prefs::GetString("player"), "Ada \xC3\xA9 \"quoted\"");
}

TEST_F(PrefsTest, EveryChangeIsOnDiskAtOnceInInsertionOrder) {
    Prefs::SetInt("b", 1);
    Prefs::SetFloat("a", 0.5f);
    Prefs::SetInt("b", 2); // an update keeps its place
    // Save is not called before this look at the disk: the setters have to write by themselves.
    auto json = FileJson();
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json.dump(), R"({"b":2,"a":0.5})");
}

TEST_F(PrefsTest, FloatsAreWrittenAsTheirShortestDecimal) {
    Prefs::SetFloat("Zelvorn_Volume_UI", 0.1f);
    // Widened to a double, 0.1f is 0.10000000149011612, and that is what a plain dump of the
    // widened value would show.
    EXPECT_EQ(FileJson()["Zelvorn_Volume_UI"].dump(), "0.1");
}

// Integer to float is the one conversion made. The text "12" is not parsed as a number, and 2.5 is
// not cut down to 2.
TEST_F(PrefsTest, AWrongTypedReadAnswersTheDefault) {
    Prefs::SetString("s", "12");
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetInt("i", 3);
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetFloat("i"), 3.0f); // an integer is a fine float
    EXPECT_EQ(Prefs::GetString("i", "x"), "x");
}

TEST_F(PrefsTest, DeletionsPersist) {
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    Prefs::DeleteKey("drop");
    // Without the reload the checks would only show that the key left memory, not that the
    // deletion reached the file.
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("keep"));
    EXPECT_FALSE(Prefs::HasKey("drop"));
    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("keep"));
}

TEST_F(PrefsTest, AnInterruptedWriteLeavesThePreviousFileIntact) {
    Prefs::SetInt("Zelvorn_PerkCount", 3);
    // The write stops just before the rename, so the store's file still holds 3 while memory moves
    // on to 4. The later Reload throws the unsaved 4 away.
    Files::SetFaultBeforeRenameForTests(true);
    {
        LogCapture log;
        Prefs::SetInt("Zelvorn_PerkCount", 4);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkCount"), 4); // memory has the new value
    Files::ResetForTests();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkCount"), 3);
}

TEST_F(PrefsTest, EveryChangeSyncsTheFolderOnceTheNewFileIsInPlace) {
    Prefs::SetInt("level", 1);
    std::vector<std::string> synced;
    std::vector<int> onDisk;
    // The observer reads the store's file at the moment of the sync. Finding 2 there shows the
    // rename came first; a sync made too early would find 1. It is installed after the first
    // change, so only the second one is recorded.
    Files::SetDirectorySyncObserverForTests([&](const std::string& dir) {
        synced.push_back(dir);
        onDisk.push_back(FileJson().value("level", 0));
    });
    Prefs::SetInt("level", 2);
    EXPECT_EQ(synced, std::vector<std::string>{dataDir.string()});
    EXPECT_EQ(onDisk, std::vector<int>{2});
}

// Killed while the new file is half written (a file size limit stops the process inside write),
// the game leaves the old store; killed after the rename, before the folder is synced, the new
// one. Either way the store reads back whole.
TEST_F(PrefsTest, AKillDuringAWriteLeavesTheOldOrTheNewStoreNeverADamagedOne) {
    constexpr rlim_t kWrittenBeforeTheKill = 4096;
    // 65,536 bytes, so writing them has to cross the 4096-byte limit, while the small store
    // written beforehand stays well below it.
    const std::string notes(16 * kWrittenBeforeTheKill, 'x');
    struct Case {
        const char* name;
        std::function<void()> arm;
        int signal;
        // Whether the file left by the kill holds "notes".
        bool newStore;
    };
    const Case cases[] = {
        {"mid-write",
         [&] {
             // Crossing the file size limit raises SIGXFSZ, whose default action ends the process
             // with a core dump. The zero core limit keeps that dump from being written.
             const rlimit noCore{0, 0}, size{kWrittenBeforeTheKill, kWrittenBeforeTheKill};
             ::setrlimit(RLIMIT_CORE, &noCore);
             ::setrlimit(RLIMIT_FSIZE, &size);
         },
         SIGXFSZ, false},
        {"after the rename",
         [] { Files::SetDirectorySyncObserverForTests([](const std::string&) { ::raise(SIGKILL); }); },
         SIGKILL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        Prefs::SetInt("level", 1);
        // The arming and both changes run in a process of their own, so its limits, observer and
        // death don't touch the test. It dies inside SetString in both cases and never gets to set
        // level to 2, which is why level reads 1 below even when the new store is in place.
        EXPECT_EQ(testing_support::SignalThatEnds([&] {
                      c.arm();
                      Prefs::SetString("notes", notes);
                      Prefs::SetInt("level", 2);
                  }),
                  c.signal);
        // What the kill left beside the store: a partly written temporary file, or nothing.
        const auto leftovers = Files::ListFiles(dataDir.string(), "prefs.json.tmp-*");
        // After the rename the temporary file has become the store, so nothing is left over.
        // Before it, the file remains, filled exactly up to the limit.
        ASSERT_EQ(leftovers.size(), c.newStore ? 0u : 1u);
        if (!c.newStore) {
            EXPECT_EQ(Files::FileSize(leftovers[0]), kWrittenBeforeTheKill);
        }
        // Removed so that the next case counts only its own leftovers.
        for (const auto& f : leftovers) std::filesystem::remove(f);

        LogCapture log;
        // This process still remembers the store from before the kill; only a reload shows what is
        // on disk.
        Prefs::Reload();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(Prefs::GetInt("level"), 1);
        EXPECT_EQ(Prefs::HasKey("notes"), c.newStore);
    }
}

TEST_F(PrefsTest, SaveAfterAFailedWriteStoresWhatMemoryHolds) {
    Files::SetFaultBeforeRenameForTests(true);
    {
        LogCapture quiet;
        Prefs::SetInt("k", 9);
        // A failed change stays in memory, and Save tries to write it again. It reports false
        // while the fault lasts and true once a write gets through.
        EXPECT_FALSE(Prefs::Save());
    }
    Files::ResetForTests();
    EXPECT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("k"), 9);
}

TEST_F(PrefsTest, ADamagedFileGivesAnEmptyStoreAndOneWarningNamingIt) {
    // Being valid JSON is not enough: the array and the string parse but are not objects. An empty
    // file counts as damaged too, unlike a missing one.
    const char* damaged[] = {"{\"Zelvorn_PerkCount\": 3", "not json at all", "", "[1, 2, 3]", "\"a string\"",
                             "{\"a\": 1} trailing"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), text));
        LogCapture log;
        Prefs::Reload();
        // The first text holds this key before it breaks off, and still nothing is salvaged from
        // it.
        EXPECT_FALSE(Prefs::HasKey("Zelvorn_PerkCount"));
        EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkCount", -1), -1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(Prefs::FilePath()), 1);
    }
}

TEST_F(PrefsTest, ADamagedFileIsReplacedByTheNextChangeAndKeptBeside) {
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), "{broken"));
    LogCapture quiet;
    // This is the first use of the store, so one call loads the broken file, finds the damage,
    // puts the old text aside and writes a new file. The reload after it reads a good file and
    // adds no second warning.
    Prefs::SetInt("fresh", 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Files::ReadText(Prefs::FilePath() + ".damaged"), "{broken");
}

TEST_F(PrefsTest, AMissingFileIsNotAWarning) {
    LogCapture log;
    Prefs::Reload();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(Prefs::HasKey("anything"));
}

TEST_F(PrefsTest, TheFileIsReadOnFirstUseNotBefore) {
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), R"({"Zelvorn_HighestLvlID": 5})"));
    // A store that had been read during set-up, before this file existed, would answer 0 here.
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID"), 5);
    // Written behind the store's back: memory wins until a reload.
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), R"({"Zelvorn_HighestLvlID": 6})"));
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID"), 5);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID"), 6);
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOverUntilAReadSucceeds) {
    const std::string original = R"({"Zelvorn_HighestLvlID": 9})";
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), original));
    // An unreadable file differs from a damaged one: its contents are unknown and may be good.
    // Changes, DeleteAll included, therefore stay in memory, Save reports failure, and the whole
    // run gives one warning.
    Files::SetReadFaultForTests(Prefs::FilePath());
    {
        LogCapture log;
        Prefs::SetInt("Zelvorn_PerkCount", 2);
        Prefs::SetString("name", "Ada");
        Prefs::DeleteAll();
        Prefs::SetInt("Zelvorn_PerkCount", 3);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(Prefs::FilePath()), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkCount"), 3); // memory holds the changes
    // The fault is lifted before the file is read, so the comparison sees its real text.
    Files::ResetForTests();
    EXPECT_EQ(Files::ReadText(Prefs::FilePath()), original);

    Prefs::Reload(); // the read succeeds now: the file is the store again, and writable
    EXPECT_EQ(Prefs::GetInt("Zelvorn_HighestLvlID"), 9);
    Prefs::SetInt("Zelvorn_PerkCount", 4);
    // The value 3 set during the fault is gone, since the reload replaced memory with the file.
    // The new key follows the one that was already there.
    EXPECT_EQ(FileJson().dump(), R"({"Zelvorn_HighestLvlID":9,"Zelvorn_PerkCount":4})");
}

TEST_F(PrefsTest, EachDamagedFileIsKeptUnderItsOwnName) {
    const std::string path = Prefs::FilePath();
    const char* damages[] = {"{first", "{second", "[third]"};
    LogCapture quiet;
    for (const char* text : damages) {
        ASSERT_TRUE(Files::WriteAtomic(path, text));
        // Makes the store meet the newly damaged file. Without it, memory from the pass before
        // would be used and the damage would go unnoticed.
        Prefs::Reload();
        Prefs::SetInt("fresh", 1); // replaces the damaged file
    }
    EXPECT_EQ(Files::ReadText(path + ".damaged"), "{first");
    // The first copy has no number and the second is number 2, so an earlier copy is never
    // overwritten by a later one.
    EXPECT_EQ(Files::ReadText(path + ".damaged-2"), "{second");
    EXPECT_EQ(Files::ReadText(path + ".damaged-3"), "[third]");
    EXPECT_EQ(quiet.Count(".damaged-3"), 1);
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeKeptAsideIsNotReplaced) {
    const std::string path = Prefs::FilePath();
    // Every name a copy could take is in use.
    std::filesystem::create_directory(path + ".damaged");
    // Together with the plain name this takes 100 names, and a directory blocks each. With nowhere
    // to keep the damaged text, the store holds the change in memory and leaves the file alone.
    for (int n = 2; n <= 100; ++n) std::filesystem::create_directory(path + ".damaged-" + std::to_string(n));
    ASSERT_TRUE(Files::WriteAtomic(path, "{only copy"));
    LogCapture log;
    Prefs::SetInt("fresh", 1);
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_EQ(Files::ReadText(path), "{only copy");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("left as it is"));
}

TEST_F(PrefsTest, InvalidUtf8IsRefusedWithAWarningAndTheStoreIsUnchanged) {
    Prefs::SetString("name", "Ada");
    const std::string before = *Files::ReadText(Prefs::FilePath());
    // The first three have bad values: a byte that UTF-8 never uses, a sequence cut short and a
    // surrogate. The last has a bad key, an overlong form, with a good value.
    const std::pair<std::string, std::string> cases[] = {
        {"name", "\xFF"}, {"name", "ok \xC3"}, {"name", "\xED\xA0\x80"}, {"\xC0\xAF", "value"}};
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(value);
        LogCapture log;
        Prefs::SetString(key, value);
        // The integer setter gets a bad key in each pass, \xFE or the case's own, since an integer
        // has no text to be invalid. With the string setter that makes two warnings a pass.
        Prefs::SetInt(key == "name" ? "\xFE" : key, 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        EXPECT_EQ(Prefs::GetString("name"), "Ada");
        EXPECT_EQ(Files::ReadText(Prefs::FilePath()), before);
    }
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
}

TEST_F(PrefsTest, StoredNumbersOutOfRangeAnswerTheDefaultWithAWarning) {
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, -2147483649 is one below the smallest
    // int, 18446744073709551615 would turn into -1, and 1e300 is too large for a float. 2147483647
    // is the largest int and must still be answered.
    ASSERT_TRUE(Files::WriteAtomic(
        Prefs::FilePath(), R"({"wraps": 4294967297, "low": -2147483649, "huge": 18446744073709551615,)"
                           R"( "far": 1e300, "fine": 2147483647})"));
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("wraps", 5), 5);
    EXPECT_EQ(Prefs::GetInt("low", 5), 5);
    EXPECT_EQ(Prefs::GetInt("huge", 5), 5);
    EXPECT_EQ(Prefs::GetFloat("far", 0.5f), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(Prefs::GetInt("fine"), 2147483647);
}

TEST_F(PrefsTest, AKeyGivenTwiceIsReportedAndTheLastKept) {
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), R"({"volume": 1, "volume": 2})"));
    LogCapture log;
    // The file is loaded by this read, so the warning about the duplicate appears here.
    EXPECT_EQ(Prefs::GetInt("volume"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'volume'"));
}

// A store that is a link (here to a private file that is not JSON) is neither read nor copied nor
// written through: one warning, and the link and its target stay as they are.
TEST_F(PrefsTest, AStoreThatIsALinkIsNeitherReadNorCopiedAndLeftAsItIs) {
    const std::string secret = (dataDir / "secret.txt").string();
    ASSERT_TRUE(Files::WriteAtomic(secret, "private words, not JSON"));
    ::chmod(secret.c_str(), 0600);
    std::filesystem::create_symlink(secret, Prefs::FilePath());
    LogCapture log;
    Prefs::SetInt("Zelvorn_PerkCount", 2);
    Prefs::SetString("name", "Ada");
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkCount"), 2); // kept in memory
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("link"));
    // A rename onto this path would have replaced the link with a plain file. Writing through the
    // link would show in the target's text instead, so both are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(Prefs::FilePath()));
    EXPECT_EQ(Files::ReadText(secret), "private words, not JSON");
    // Looks through the whole folder because a copy could carry a numbered name. Such a copy would
    // put the private text into a second file.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
}

// A data folder that cannot take the file: one warning for a run of failed writes, not one per change;
// after a write gets through, the next failure is said again.
TEST_F(PrefsTest, WritesThatKeepFailingAreOneWarning) {
    Prefs::SetInt("start", 1);
    LogCapture log;
    Files::SetFaultBeforeRenameForTests(true);
    for (int i = 0; i < 5; ++i) Prefs::SetInt("k", i);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(Prefs::FilePath()));
    Files::ResetForTests();
    // This successful write ends the run of failures, so the failure at k = 6 counts as a new one
    // and brings the total to two.
    Prefs::SetInt("k", 5);
    Files::SetFaultBeforeRenameForTests(true);
    Prefs::SetInt("k", 6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    Files::ResetForTests();
    // Writes the 6 that the failed change left in memory; the file held 5 until now.
    EXPECT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("k"), 6);
}

} // namespace
