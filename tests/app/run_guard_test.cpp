// A run stopped by a signal still reports, and a data folder that cannot hold files is refused at start.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <fstream>

using testing_support::RunBrindlemoor;

TEST(RunGuards, SigintAndSigtermFinishTheFramePrintTheSummaryAndExitWithTheSignal) {
    struct Case {
        const char* signal;
        int status;
    };
    for (Case c : {Case{"INT", 130}, Case{"TERM", 143}}) {
        SCOPED_TRACE(c.signal);
        auto data = testing_support::MakeTempDir("signal");
        // Far more game time than a second of wall time runs: only the signal ends it.
        auto r = RunBrindlemoor({"--headless", "--scene", "Headless", "--seconds", "1000000", "--data-dir",
                                 data.string(), "--assets", testing_support::TestAssetsDir()},
                                std::string("timeout --preserve-status -s ") + c.signal + " 1 ");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out.rfind("summary: scene=Headless ", 0), 0u) << r.out;
        std::filesystem::remove_all(data);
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
