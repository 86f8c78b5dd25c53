// Game clock: scaled and unscaled frame time, the fixed step, and the frame cap.
// Fixed steps accumulate scaled time (none at time scale 0, twice as many at 2); inside
// FixedUpdate (and the routine pass that follows each step), deltaTime is the fixed step and time
// is the step's game time, so code on the step reads the same clock at any frame rate. Values are float, as game arithmetic is; the
// accumulators underneath are double so long runs do not drift.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float time = 0;      // scaled game time
    static inline float fixedTime = 0; // game time of the last fixed step
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline std::int64_t frameCount = 0;
    static inline std::int64_t fixedStepCount = 0; // steps run so far, the current one included
    static inline bool inFixedStep = false;

    // The fixed steps a wait of `seconds` of game time spans from a step: at least one, and a
    // whole number of steps ends on the step it names despite float rounding.
    static std::int64_t StepsIn(double seconds);

    static void ResetForTests();
};

// Turns measured frame lengths into the values of Time and the number of fixed steps to run.
// Kept apart from the object loop so that it can be tested with a table of cases.
class FrameClock {
public:
    // Starts a frame that lasted `realSeconds`; returns how many fixed steps this frame runs.
    int BeginFrame(double realSeconds);
    // Brackets one fixed step: sets deltaTime to the fixed step and advances fixedTime.
    void BeginFixedStep();
    void EndFixedStep();

    void Reset();
    std::int64_t fixedStepsRun() const { return fixedSteps_; }
    // Scaled game time from now to the moment fixed step `step` falls due (negative once past).
    double SecondsUntilStep(std::int64_t step) const;

private:
    double scaledTime_ = 0; // game time including this frame
    double unscaledTime_ = 0;
    double realTime_ = 0;
    std::int64_t fixedSteps_ = 0;
    float frameDelta_ = 0;
    // the step length in use, and where it took over: steps run and game time of the last step
    float stepLength_ = 0;
    std::int64_t baseSteps_ = 0;
    double baseTime_ = 0;
    double lastStepTime_ = 0;
};

} // namespace engine
