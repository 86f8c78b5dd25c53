// Runs the game: loads the first scene and drives the frame loop, in a window on real time when
// there is a display (and --headless was not given), otherwise on the virtual clock as fast as it
// can; takes the screenshot that was asked for; ends with the summary line on stdout.
#pragma once

#include "app/CommandLine.hpp"

#include <optional>

namespace app {

// When a run stops and which frame it photographs, from the options alone.
struct RunPlan {
    std::optional<long long> frameLimit;
    std::optional<double> secondsLimit; // game time
    std::optional<long long> shotFrame; // the frame to photograph (1 = the first)
    bool shotAtEnd = false;             // photograph the frame on which a limit is reached
    bool stopAfterShot = false;         // no limit was given: the screenshot ends the run
    bool stopAtLevelEnd = false;        // an autoplay run without a limit: until won or lost
};

// Headless runs without a limit or screenshot stop after 10 s of game time, or with --autoplay when
// the level is won or lost (at most an hour of game time); windowed runs without a limit go on
// until the window is closed. A screenshot frame beyond a limit extends the run to it.
RunPlan PlanRun(const Options& options, bool headless);

// Exit statuses: 0 ran, 1 the screenshot could not be written, 2 refused input (bad option, input
// script, scene name or scene file).
int Run(const Options& options);

} // namespace app
