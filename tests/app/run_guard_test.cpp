// A run stopped by a signal still reports, and a data folder that cannot hold files is refused at start.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <csignal>
#include <fstream>

using testing_support::RunBrindlemoor;
using testing_support::RunningBrindlemoor;

TEST(RunGuards, SigintAndSigtermFinishTheFramePrintTheSummaryAndExitWithTheSignal) {
    struct Case {
        int signal;
        int status;
    };
    for (Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        SCOPED_TRACE(c.signal);
        // Far more game time than the test waits for: only the signal ends it. The signal goes once
        // the run says it catches signals, however long a slow machine takes to get there.
        // A session being recorded keeps its recording too.
        const auto dir = testing_support::MakeTempDir("signal");
        const auto recording = dir / "session.txt";
        RunningBrindlemoor run({"--headless", "--verbose", "--scene", "Headless", "--seconds", "1000000",
                                "--record", recording.string(), "--assets",
                                testing_support::TestAssetsDir()});
        ASSERT_TRUE(run.WaitForErrorLine("SIGINT or SIGTERM ends the run")) << run.Finish().err;
        run.Signal(c.signal);
        auto r = run.Finish();
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out.rfind("summary: scene=Headless ", 0), 0u) << r.out;
        EXPECT_TRUE(std::filesystem::is_regular_file(recording));
        std::filesystem::remove_all(dir);
    }
}

TEST(RunGuards, ADataDirThatIsAFileOrUnderOneIsAClearErrorAtStartUp) {
    auto dir = testing_support::MakeTempDir("datadir");
    const std::string file = (dir / "plain").string();
    std::ofstream(file) << "x";
    for (const std::string& bad : {file, file + "/inner"}) {
        SCOPED_TRACE(bad);
        auto r = RunBrindlemoor({"--headless", "--scene", "Headless", "--frames", "1", "--data-dir", bad,
                                 "--assets", testing_support::TestAssetsDir()});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--data-dir '" + bad + "'"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("summary:"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}
