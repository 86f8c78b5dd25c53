// The window path: a windowed run under a virtual X display draws its frames and exits cleanly; on a
// machine without a display the run falls back to the headless path with a one-line notice.
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <SDL_image.h>
#include <cstdlib>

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
                         "abilities=- frames=300 "),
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
                   "frames=5 game_seconds=0.1"),
        std::string::npos)
        << r.out;
}
