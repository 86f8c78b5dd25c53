// The headless command: its summary line and its refusals.
#include "app/CommandLine.hpp"
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <algorithm>
#include <regex>

using testing_support::RunBrindlemoor;

// The default rate of 60 frames per second turns two seconds into frames=120, so the summary can
// be pinned field by field. A dash stands in each field this scene has no value for, since it
// plays no level.
TEST(HeadlessCommand, RunsASceneOnTheVirtualClockAndPrintsTheSummary) {
    auto data = testing_support::MakeTempDir("headless");
    auto r = RunBrindlemoor({"--headless", "--scene", "Headless", "--seconds", "2", "--seed", "7",
                             "--data-dir", data.string(), "--assets", testing_support::TestAssetsDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only wall_seconds is left open, as it depends on the machine. regex_match must cover the
    // whole output, so a second line or a missing final newline fails too.
    std::regex line(
        R"(^summary: scene=Headless difficulty=3 result=- waves=- life=- towers=- perks=- abilities=- bonus=- life_lost=- earned=- unspent=- frames=120 game_seconds=2\.0 wall_seconds=[0-9]+\.[0-9]{2} state=-\n$)");
    EXPECT_TRUE(std::regex_match(r.out, line)) << r.out;
    std::filesystem::remove_all(data);
}

TEST(HeadlessCommand, WithoutASceneOptionRunsTheDefaultScene) {
    auto data = testing_support::MakeTempDir("headless-default");
    auto r = RunBrindlemoor({"--headless", "--seconds", "1", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The space after the name keeps a longer scene name with the same beginning from matching,
    // and the zero position ties the match to the start of the output.
    EXPECT_EQ(r.out.rfind("summary: scene=" + std::string(app::kDefaultScene) + " ", 0), 0u) << r.out;
    std::filesystem::remove_all(data);
}

TEST(HeadlessCommand, ALevelSceneReportsItsStateAndLife) {
    auto data = testing_support::MakeTempDir("headless-level");
    auto r = RunBrindlemoor({"--headless", "--scene", "Level", "--seconds", "1", "--data-dir", data.string(),
                             "--assets", testing_support::TestAssetsDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    // One second gives 60 frames, and the level is still running when the time is up. The text
    // stops before the wall time and the state hash, which this test does not pin.
    EXPECT_NE(r.out.find("summary: scene=Level difficulty=3 result=running waves=- life=14 towers=- perks=- "
                         "abilities=- bonus=- life_lost=- earned=- unspent=- frames=60 "),
              std::string::npos)
        << r.out;
    std::filesystem::remove_all(data);
}

TEST(HeadlessCommand, BadInputExitsWithStatusTwoAndOneClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
        // When true, stderr must hold exactly one newline. The two option errors set it to false,
        // because the usage text follows their message.
        bool alone = true; // the message is all of stderr (option errors add the usage text)
    };
    const std::string assets = testing_support::TestAssetsDir();
    const Case cases[] = {
        {{"--headless", "--scene", "../etc/passwd"}, "scene name '../etc/passwd' is not valid"},
        {{"--headless", "--scene", "NoSuchScene", "--assets", assets}, "Scene 'NoSuchScene' not found"},
        {{"--headless", "--scene", "Malformed", "--assets", assets}, "Malformed.json: malformed JSON"},
        {{"--headless", "--scene", "BadField", "--assets", assets},
         "BadField.json: object 'Holder/Inner', component 'SphereCollider', field 'radius': expected a "
         "number, got the string \"big\""},
        {{"--headless", "--seconds", "soon"}, "--seconds needs a number", false},
        {{"--headless", "--bogus"}, "unknown option '--bogus'", false},
    };
    // A refused run must also print no summary, so a script reading stdout cannot mistake it for a
    // finished game.
    for (const Case& c : cases) {
        auto r = RunBrindlemoor(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
        EXPECT_EQ(r.out.find("summary:"), std::string::npos);
        if (c.alone) {
            // The message is searched for above and the lines are counted here; together they show
            // that nothing else was printed.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "stderr: " << r.err;
        }
    }
}
