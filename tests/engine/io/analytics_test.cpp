/*
 * Follows analytics events from the report call to where they end up: by default one JSON line
 * each in a file under the data directory, or a callback set in its place. Tests read the file
 * back as parsed JSON, so they compare fields and not raw text. Failures are provoked with the
 * fault hook of Files, a named pipe and a file stretched to its size limit, and the tests then
 * check both the log and what is left on disk. Sink and file state outlive a single call, so the
 * fixture resets the module around each test.
 */
#include "engine/io/Analytics.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"
#include "support/EngineTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h> // mkfifo
#include <vector>

namespace {

using engine::AnalyticsEvent;
using engine::LogCapture;
using engine::LogLevel;
using engine::ProgressionStatus;
namespace Analytics = engine::Analytics;
namespace Files = engine::Files;

class AnalyticsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Analytics::ResetForTests();
    }
    void TearDown() override {
        // Some sinks capture a test's local variables by reference, and those are gone by now, so
        // the sink is dropped before the base class tears down the rest.
        Analytics::ResetForTests();
        EngineTest::TearDown();
    }
    // A file that is missing or unreadable gives an empty list. A line that is not exactly one
    // JSON value makes parse throw, which fails the test, so two events run together on one line
    // cannot pass unnoticed.
    static std::vector<nlohmann::json> FileLines() {
        std::vector<nlohmann::json> out;
        std::istringstream in(Files::ReadText(Analytics::FilePath()).value_or(""));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, TheDefaultSinkAppendsOneJsonLinePerEvent) {
    Analytics::Initialize();
    Analytics::ReportProgression(1, "Level_1", "Wave_0", "Difficulty_3");
    Analytics::ReportProgression(3, "Level_1", "Wave_4", "Difficulty_3");
    EXPECT_EQ(Analytics::FilePath(), (dataDir / "analytics.ndjson").string());

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "progression");
    EXPECT_EQ(lines[0]["status"], 1);
    EXPECT_EQ(lines[0]["progression01"], "Level_1");
    EXPECT_EQ(lines[0]["progression02"], "Wave_0");
    EXPECT_EQ(lines[0]["progression03"], "Difficulty_3");
    EXPECT_EQ(lines[1]["status"], 3);
    EXPECT_EQ(lines[1]["statusName"], "fail");
    EXPECT_EQ(lines[1]["progression02"], "Wave_4");
    // Only a lower bound, as the real clock is used; it rules out a zero or a time counted from
    // the start of the process.
    EXPECT_GT(lines[1]["time"].get<long long>(), 1600000000);
}

TEST_F(AnalyticsTest, ATornLastLineStaysOnItsOwnLine) {
    // The text has no newline at its end, as after a write that was cut off. Appending straight
    // behind it would put two objects on one line.
    ASSERT_TRUE(Files::WriteAtomic(Analytics::FilePath(), R"({"event":"progression","status":2})"));
    Analytics::ReportProgression(ProgressionStatus::Complete, "Level_2");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["progression01"], "Level_2");
}

// A file that cannot be written is said once for a run of failures (the game reports several events
// a wave), not once per event; a write that gets through rearms the warning.
TEST_F(AnalyticsTest, FailedWritesKeepTheEarlierEventsAndAreOneWarning) {
    Analytics::ReportProgression(1, "Level_1");
    Files::SetFaultBeforeRenameForTests(true);
    LogCapture log;
    // Four failures in a row, but the warning is given for the first alone.
    for (int i = 0; i < 4; ++i) Analytics::ReportProgression(2, "Level_1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Clears the fault, so the file can be read and written again; only the event from before the
    // fault is in it.
    Files::ResetForTests();
    ASSERT_EQ(FileLines().size(), 1u);
    Analytics::ReportProgression(2, "Level_2");
    Files::SetFaultBeforeRenameForTests(true);
    Analytics::ReportProgression(3, "Level_2");
    // The same capture covers both runs of failures: one warning from the first, and one more
    // because the write in between succeeded.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    Files::ResetForTests();
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(AnalyticsTest, ACustomSinkReceivesEventsInsteadOfTheFile) {
    std::vector<AnalyticsEvent> got;
    Analytics::SetSink([&](const AnalyticsEvent& e) { got.push_back(e); });
    Analytics::ReportProgression(2, "Level_3", "Wave_10", "Difficulty_1");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, ProgressionStatus::Complete);
    EXPECT_EQ(got[0].progression01, "Level_3");
    EXPECT_EQ(got[0].progression02, "Wave_10");
    EXPECT_EQ(got[0].progression03, "Difficulty_1");
    EXPECT_FALSE(Files::Exists(Analytics::FilePath()));

    Analytics::SetSink(nullptr); // back to the file
    Analytics::ReportProgression(1, "Level_3");
    // Only the event reported after the switch is in the file; the one the custom sink took is not
    // written later.
    EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(AnalyticsTest, AnUnknownStatusIsLoggedAndDropped) {
    int delivered = 0;
    Analytics::SetSink([&](const AnalyticsEvent&) { ++delivered; });
    // Valid codes are 1 to 3, so 0 and 4 are the nearest values outside on either side, and -1
    // covers negative input.
    for (int status : {0, 4, -1}) {
        SCOPED_TRACE(status);
        LogCapture log;
        Analytics::ReportProgression(status, "Level_1");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(std::to_string(status)));
    }
    EXPECT_EQ(delivered, 0);
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreDeliveredAndInitializeIsIdempotent) {
    int delivered = 0;
    Analytics::SetSink([&](const AnalyticsEvent&) { ++delivered; });
    Analytics::ReportProgression(1, "Level_1");
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(Analytics::initialized());
    LogCapture log;
    Analytics::Initialize();
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::initialized());
    // Two calls, one log line: the second call finds the module initialized and says nothing.
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace

TEST_F(AnalyticsTest, AFileThatCannotBeReadIsNotReplaced) {
    // A named pipe stands in for a file that exists but cannot be read (as root, permissions do not).
    ASSERT_EQ(::mkfifo(Analytics::FilePath().c_str(), 0600), 0);
    LogCapture log;
    Analytics::ReportProgression(1, "Level_1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1); // said once, as any file that cannot be written
    EXPECT_TRUE(log.Contains(Analytics::FilePath()));
    EXPECT_TRUE(std::filesystem::is_fifo(Analytics::FilePath()));
}

TEST_F(AnalyticsTest, EventsAreAppendedAndAFullFileIsMovedAsideNotRewritten) {
    namespace fs = std::filesystem;
    const std::string path = Analytics::FilePath();
    Analytics::ReportProgression(1, "Level_1");
    // The second round shows that the number goes up: the first full file becomes .1 and the next
    // .2, with neither replaced.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // A sparse file past the limit stands in for months of events.
        fs::resize_file(path, Analytics::MaxFileBytes);
        Analytics::ReportProgression(2, "Level_" + std::to_string(round));
        const std::string aside = path + "." + std::to_string(round);
        ASSERT_TRUE(fs::exists(aside));
        // The old file keeps its full size, so it was moved whole and not trimmed.
        EXPECT_EQ(fs::file_size(aside), Analytics::MaxFileBytes);
        auto lines = FileLines();
        // The move comes before the write, so the event that met the full file is the first line
        // of the new one.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["progression01"], "Level_" + std::to_string(round));
    }
}
