/*
 * Restores the pacing settings and quit flag to their defaults, and computes the pause after each
 * frame.
 */
#include "engine/platform/Application.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr int kDefaultFrameRate = 60;
}

void Application::ResetForTests() {
    targetFrameRate = -1;
    QualitySettings::vSyncCount = 1;
    quitRequested_ = false;
}

double FrameWaitSeconds(double frameSeconds, int targetFrameRate, int vSyncCount, int refreshHz) {
    double budget = 0;
    if (vSyncCount > 0)
        budget = static_cast<double>(vSyncCount) / (refreshHz > 0 ? refreshHz : kDefaultFrameRate);
    else
        budget = 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate);
    // At 60 Hz with vSyncCount 1, 10 ms of work leaves about 6.7 ms; an overrun gives 0.
    return std::max(0.0, budget - frameSeconds);
}

} // namespace engine
