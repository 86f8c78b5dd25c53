// Frame pacing: how long the window loop waits after a frame, for each frame-rate setting.
#include "engine/platform/Application.hpp"

#include <gtest/gtest.h>

using engine::FrameWaitSeconds;

TEST(FrameWaitSeconds, FillsTheFrameBudgetOfTheSettings) {
    struct Case {
        double work;
        int targetFrameRate, vSyncCount, refreshHz;
        double wait;
    };
    const Case cases[] = {
        {0.005, 30, 0, 60, 1.0 / 30 - 0.005},   // a target without vertical sync
        {0.005, -1, 0, 60, 1.0 / 60 - 0.005},   // no target: the platform's 60
        {0.050, 30, 0, 60, 0.0},                // a slow frame never waits
        {0.005, 30, 1, 60, 1.0 / 60 - 0.005},   // vertical sync wins over the target
        {0.005, 30, 2, 60, 2.0 / 60 - 0.005},   // every second refresh
        {0.002, -1, 1, 144, 1.0 / 144 - 0.002}, // the display's own rate
        {0.002, -1, 1, 0, 1.0 / 60 - 0.002},    // a display that does not say
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FrameWaitSeconds(c.work, c.targetFrameRate, c.vSyncCount, c.refreshHz), c.wait, 1e-9)
            << "target " << c.targetFrameRate << ", vsync " << c.vSyncCount << ", " << c.refreshHz << " Hz";
}
