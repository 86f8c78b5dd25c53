// The run's plan from its options (when it stops, which frame it photographs) and the refusals of
// the presentation options.
#include "app/CommandLine.hpp"
#include "app/Runner.hpp"

#include <gtest/gtest.h>

using app::Options;
using app::ParseCommandLine;
using app::PlanRun;

// Turns argument lists into options with ParseCommandLine, feeds them to PlanRun and compares the
// plan's limits and screenshot fields, without starting a game. The same arguments can give
// different plans with and without a window, so each row carries its own headless flag.
TEST(PlanRun, LimitsAndTheScreenshotFrameFollowTheOptions) {
    struct Case {
        std::vector<std::string> args;
        bool headless;
        std::optional<long long> frameLimit;
        std::optional<double> secondsLimit;
        std::optional<long long> shotFrame;
        bool shotAtEnd, stopAfterShot;
    };
    // Columns follow the fields of Case, and {} in an optional column expects no value at all, not
    // zero. A screenshot without limits is taken at frame 30 and ends the run. With --seconds 2 it
    // moves to the end, and with --frames 9 the limit stays in charge, so stopAfterShot is false
    // even for frame 50.
    const Case cases[] = {
        {{}, true, {}, 10.0, {}, false, false}, // headless default: ten seconds
        {{}, false, {}, {}, {}, false, false},  // a window stays until closed
        {{"--frames", "300"}, false, 300, {}, {}, false, false},
        {{"--screenshot", "a.png"}, true, {}, {}, 30, false, true},
        {{"--screenshot", "a.png"}, false, {}, {}, 30, false, true},
        {{"--screenshot", "a.png", "--shot-at-frame", "5"}, true, {}, {}, 5, false, true},
        {{"--screenshot", "a.png", "--seconds", "2"}, true, {}, 2.0, {}, true, false},
        {{"--screenshot", "a.png", "--frames", "9", "--shot-at-frame", "50"}, true, 9, {}, 50, false, false},
    };
    for (const Case& c : cases) {
        auto parsed = ParseCommandLine(c.args);
        // A refused row ends the test here, so no plan is built from options that failed to parse.
        ASSERT_EQ(parsed.error, "");
        app::RunPlan plan = PlanRun(parsed.options, c.headless);
        // The mode belongs in the message because the empty list and the plain screenshot each
        // appear twice with the same arguments.
        std::string what = ::testing::PrintToString(c.args) + (c.headless ? " headless" : " windowed");
        EXPECT_EQ(plan.frameLimit, c.frameLimit) << what;
        EXPECT_EQ(plan.secondsLimit, c.secondsLimit) << what;
        EXPECT_EQ(plan.shotFrame, c.shotFrame) << what;
        EXPECT_EQ(plan.shotAtEnd, c.shotAtEnd) << what;
        EXPECT_EQ(plan.stopAfterShot, c.stopAfterShot) << what;
    }
}

TEST(CommandLine, PresentationOptionsAreReadAndBadValuesRefused) {
    auto ok = ParseCommandLine({"--touch", "--screenshot", "out.png", "--shot-at-frame", "12"});
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.touch);
    EXPECT_EQ(ok.options.screenshot, "out.png");
    EXPECT_EQ(ok.options.shotAtFrame, 12);

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Whole messages are compared, so a change of wording breaks these rows. A missing value and
    // an empty one are refused differently, and a valid frame number is still refused without
    // --screenshot.
    const Case cases[] = {
        {{"--screenshot"}, "option --screenshot needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--screenshot", "a.png", "--shot-at-frame", "0"},
         "--shot-at-frame needs a frame number >= 1, not '0'"},
        {{"--screenshot", "a.png", "--shot-at-frame", "ten"},
         "--shot-at-frame needs a frame number >= 1, not 'ten'"},
        {{"--shot-at-frame", "3"}, "--shot-at-frame needs --screenshot"},
    };
    // The last argument labels a failure, so every row needs at least one; back() on an empty list
    // is undefined.
    for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.back();
}
