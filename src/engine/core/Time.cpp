#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::ResetForTests() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    time = fixedTime = unscaledTime = realtimeSinceStartup = 0;
    timeScale = 1;
    frameCount = fixedStepCount = 0;
    inFixedStep = false;
}

std::int64_t Time::StepsIn(double seconds) {
    constexpr double kSlack = 1e-5; // step times are float multiples of the step length
    const double step = fixedDeltaTime;
    if (!(step > 0) || !std::isfinite(seconds)) return 1;
    return static_cast<std::int64_t>(std::clamp(std::ceil((seconds - kSlack) / step), 1.0, 1e9));
}

int FrameClock::BeginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
    double capped = std::min(realSeconds, static_cast<double>(Time::maximumDeltaTime));
    double scale = std::max(0.0f, Time::timeScale);
    unscaledTime_ += capped;
    scaledTime_ += capped * scale;

    ++Time::frameCount;
    Time::realtimeSinceStartup = static_cast<float>(realTime_);
    Time::unscaledDeltaTime = static_cast<float>(capped);
    Time::unscaledTime = static_cast<float>(unscaledTime_);
    frameDelta_ = static_cast<float>(capped * scale);
    Time::deltaTime = frameDelta_;
    Time::time = static_cast<float>(scaledTime_);

    // A new step length counts from the last step run with the old one, so that changing it
    // neither stalls the steps (longer step) nor bursts them (shorter step).
    if (!(Time::fixedDeltaTime > 0)) return 0;
    if (Time::fixedDeltaTime != stepLength_) {
        stepLength_ = Time::fixedDeltaTime;
        baseTime_ = lastStepTime_;
        baseSteps_ = fixedSteps_;
    }
    // Steps owed so far, counted from the total rather than accumulated frame by frame, so
    // that 1/30, 1/60 and 1/144 s frames run the same steps over the same game time. The
    // small slack absorbs the rounding of sums like 144 x (1/144).
    double owed = std::floor((scaledTime_ - baseTime_) / stepLength_ + 1e-6);
    auto steps = static_cast<std::int64_t>(owed) - (fixedSteps_ - baseSteps_);
    return static_cast<int>(std::max<std::int64_t>(0, steps));
}

void FrameClock::BeginFixedStep() {
    ++fixedSteps_;
    lastStepTime_ = baseTime_ + static_cast<double>(fixedSteps_ - baseSteps_) * stepLength_;
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime = static_cast<float>(lastStepTime_);
    Time::time = Time::fixedTime;
    Time::fixedStepCount = fixedSteps_;
}

void FrameClock::EndFixedStep() {
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta_;
    Time::time = static_cast<float>(scaledTime_);
}

double FrameClock::SecondsUntilStep(std::int64_t step) const {
    const double length = stepLength_ > 0 ? stepLength_ : Time::fixedDeltaTime;
    return baseTime_ + static_cast<double>(step - baseSteps_) * length - scaledTime_;
}

void FrameClock::Reset() { *this = FrameClock(); }

} // namespace engine
