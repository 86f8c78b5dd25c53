// The window path: a windowed run under a virtual X display draws its frames and exits cleanly; on a
// machine without a display the run falls back to the headless path with a one-line notice.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <SDL_image.h>
#include <cstdlib>
#include <regex>

using testing_support::RunBrindlemoor;

namespace {
bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
// ctest sets SDL's dummy video driver for every test; a window needs the real one. The X11 and
// D-Bus libraries SDL loads (and unloads again at quit) keep allocations that the leak checker
// reports from unknown modules, so the windowed child runs without it; the headless runs of the
// same scene keep leak checking for our own code.
const std::string kUnderXvfb =
    "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1366x768x24' ";
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
} // namespace

TEST(WindowRun, RunsAFewHundredFramesInAWindowAndExitsCleanly) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    auto data = testing_support::MakeTempDir("window");
    std::string shot = (data / "window.png").string();
    auto r = RunBrindlemoor({"--scene", "Sandbox", "--frames", "300", "--screenshot", shot, "--shot-at-frame",
                             "200", "--data-dir", data.string()},
                            kUnderXvfb);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("running headless"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("summary: scene=Sandbox difficulty=3 result=- waves=- life=- towers=- perks=- "
                         "abilities=- bonus=- life_lost=- earned=- unspent=- frames=300 "),
              std::string::npos)
        << r.out;
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr) << "the windowed run wrote its screenshot";
    EXPECT_EQ(img->w, 1366);
    SDL_FreeSurface(img);
    std::filesystem::remove_all(data);
}

TEST(WindowRun, WithoutADisplayTheRunGoesHeadlessWithOneNotice) {
    auto r = RunBrindlemoor({"--scene", "Sandbox", "--frames", "5"}, kNoDisplay);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "brindlemoor: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n");
    EXPECT_NE(
        r.out.find("summary: scene=Sandbox difficulty=3 result=- waves=- life=- towers=- perks=- abilities=- "
                   "bonus=- life_lost=- earned=- unspent=- frames=5 game_seconds=0.1"),
        std::string::npos)
        << r.out;
}

// A session played in a window and written down with --record replays headless, at another frame
// rate, as the same game: the recorded actions are addressed by fixed step.
TEST(WindowRun, ASessionRecordedInAWindowReplaysHeadlessAsTheSameGame) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    auto data = testing_support::MakeTempDir("window-record");
    const std::string recorded = (data / "recorded.txt").string();
    const std::string session = testing_support::TestAssetsDir() + "/input/level_1_session.txt";
    auto window = RunBrindlemoor({"--scene", "level_1", "--input", session, "--seconds", "3", "--record",
                                  recorded, "--data-dir", (data / "window").string()},
                                 kUnderXvfb);
    ASSERT_EQ(window.status, 0) << window.err;
    EXPECT_EQ(window.err.find("running headless"), std::string::npos) << window.err;
    auto replay = RunBrindlemoor({"--headless", "--scene", "level_1", "--input", recorded, "--seconds", "3",
                                  "--frame-rate", "144", "--data-dir", (data / "replay").string()});
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::regex state(R"(towers=(\d+) .* state=([0-9a-f]{16}))");
    std::smatch played, replayed;
    const std::string playedLine = testing_support::SummaryLine(window.out);
    const std::string replayedLine = testing_support::SummaryLine(replay.out);
    ASSERT_TRUE(std::regex_search(playedLine, played, state)) << playedLine;
    ASSERT_TRUE(std::regex_search(replayedLine, replayed, state)) << replayedLine;
    EXPECT_EQ(played[1], "2") << "the session built its two cannons";
    EXPECT_EQ(replayed[1], played[1]);
    EXPECT_EQ(replayed[2], played[2]);
    std::filesystem::remove_all(data);
}
