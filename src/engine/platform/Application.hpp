// Frame pacing and the run's lifetime, as the game sets them: the frame-rate target, vertical sync,
// and a request to quit. The window loop reads them each frame; headless runs on the virtual clock
// ignore pacing but honour Quit.
#pragma once

namespace engine {

struct Application {
    // Frames per second to aim for when vertical sync is off; -1 lets the platform choose (60).
    static inline int targetFrameRate = -1;
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetForTests();

private:
    static inline bool quitRequested_ = false;
};

struct QualitySettings {
    // 0: no vertical sync (targetFrameRate paces); 1: one frame per display refresh; 2: every second.
    static inline int vSyncCount = 1;
};

// Seconds to wait after a frame whose work took `frameSeconds`, so frames come at the pace the
// settings ask for. With vertical sync the budget is vSyncCount refreshes of `refreshHz`
// (presenting already waited for one when the driver honours it); otherwise 1 / targetFrameRate.
double FrameWaitSeconds(double frameSeconds, int targetFrameRate, int vSyncCount, int refreshHz);

} // namespace engine
