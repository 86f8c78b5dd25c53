// The input script: what it accepts, how each action turns into input snapshots frame by frame, and
// the executable's refusal of a bad script.
#include "app/InputRecorder.hpp"
#include "app/InputScript.hpp"
#include "engine/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/NodeTD.hpp"
#include "game/units/UnitTower.hpp"
#include "support/GameTest.hpp"
#include "support/RunBinary.hpp"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

using app::InputScript;

namespace {

// A failure is recorded with EXPECT, as gtest's ASSERT macros cannot be used in a function that
// returns a value. The caller goes on with whatever Parse returned.
InputScript MustParse(const std::string& text) {
    std::string error;
    InputScript s = InputScript::Parse(text, error);
    EXPECT_EQ(error, "") << text;
    return s;
}

// The snapshot the script makes for `frame` out of an idle one carried over from `previous`.
engine::InputFrame FrameOf(const InputScript& s, long long frame, bool touch,
                           const engine::InputFrame& previous, int width = 1366, int height = 768) {
    // Held buttons and keys live on through the previous snapshot, while one-frame marks such as a
    // press are dropped. Tests therefore pass each result into the next call; starting again from
    // an idle frame would lose the held button.
    engine::InputFrame f = previous.CarriedOver();
    s.Apply(frame, f, touch, width, height);
    return f;
}

} // namespace

TEST(InputScript, ReadsEveryActionSkippingCommentsAndBlankLines) {
    InputScript s = MustParse("# a session\n"
                              "\n"
                              "frame 10 tap 100 200   # build point\n"
                              "frame 20 drag 1 2 3 4 5\n"
                              "frame 20 key Escape\n"
                              "frame 21 wheel -2.5\n");
    ASSERT_EQ(s.actions().size(), 4u);
    const auto& a = s.actions();
    EXPECT_EQ(a[0].kind, InputScript::Kind::Tap);
    EXPECT_EQ(a[0].frame, 10);
    EXPECT_EQ(a[0].from, glm::vec2(100, 200));
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, InputScript::Kind::Drag);
    EXPECT_EQ(a[1].to, glm::vec2(3, 4));
    // The fifth value of a drag is its length in frames, after the start and end points.
    EXPECT_EQ(a[1].frames, 5);
    EXPECT_EQ(a[2].key, engine::KeyCode::Escape);
    EXPECT_FLOAT_EQ(a[3].steps, -2.5f);
}

TEST(InputScript, ABadLineIsRefusedNamingItsNumber) {
    struct Case {
        const char* text;
        const char* error; // the start of the message
    };
    const Case cases[] = {
        {"frame 1 tap 1 2\nframe 0 tap 1 2\n", "line 2: frame needs a whole number >= 1"},
        {"frame x tap 1 2\n", "line 1: frame needs"},
        {"tap 1 2\n", "line 1: expected 'frame N tap X Y'"},
        {"frame 3 tap 1\n", "line 1: tap takes 2 values"},
        {"frame 3 tap 1 nan\n", "line 1: tap needs two numbers"},
        {"frame 3 drag 1 2 3 4 0\n", "line 1: drag needs a whole number of frames >= 1"},
        {"frame 3 drag 1 2 3 4\n", "line 1: drag takes 5 values"},
        {"frame 3 key Ctrl\n", "line 1: unknown key 'Ctrl'"},
        {"frame 3 wheel up\n", "line 1: wheel needs a number"},
        {"frame 3 jump\n", "line 1: unknown action 'jump'"},
        {"step 0 tap 1 2\n", "line 1: step needs a whole number >= 1"},
        {"step 3 drag 1 2 3 4 0\n", "line 1: drag needs a whole number of steps >= 1"},
        {"frame 3 click 1 2\n", "line 1: click is addressed by step"},
        {"step 3 click 1 2\nstep 3 tap 2 2\n", "line 2: overlaps the tap or drag of line 1"},
        {"step 3 tap 1 2\nframe 9 key A\n", "line 2: a script addresses frames or steps, not both"},
        {"step 5 tap 1 1\nstep 6 tap 2 2\n",
         "line 2: overlaps the tap or drag of line 1 (one pointer, released on step 6)"},
        // one pointer: the second tap would press before the first one's release
        {"frame 5 tap 1 1\n# gap\nframe 6 tap 2 2\n", "line 3: overlaps the tap or drag of line 1"},
        {"frame 9 tap 1 1\nframe 5 drag 0 0 9 9 3\n", "line 2: overlaps the tap or drag of line 1"},
    };
    for (const Case& c : cases) {
        std::string error;
        InputScript s = InputScript::Parse(c.text, error);
        // The match is anchored at position 0, so the line number has to lead the message, while
        // any text after the expected start is free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        EXPECT_TRUE(s.actions().empty()) << c.text;
    }
    // a tap may start on the frame after the previous release
    MustParse("frame 5 tap 1 1\nframe 7 tap 2 2\nframe 7 key A\nframe 7 key D\n");
}

TEST(InputScript, ATapPressesThenReleasesAtTheScaledScreenPoint) {
    // A script point counts from the top-left, the engine's from the bottom-left, so y = 100 on a
    // screen 768 high becomes 668.
    InputScript s = MustParse("frame 4 tap 683 100\n");
    // 1366 x 768: same pixels, y flipped to the bottom-left origin
    engine::InputFrame idle;
    // Apply returns false for a frame in which the script does nothing.
    EXPECT_FALSE(s.Apply(3, idle, false, 1366, 768));
    engine::InputFrame down = FrameOf(s, 4, false, idle);
    EXPECT_TRUE(down.mouseDown[0]);
    EXPECT_EQ(down.mousePosition, glm::vec2(683, 668));
    engine::InputFrame up = FrameOf(s, 5, false, down);
    EXPECT_TRUE(up.mouseUp[0]);
    EXPECT_FALSE(up.mouseHeld[0]);
    // The release is marked for a single frame; frame 6 carries the snapshot over without it.
    EXPECT_FALSE(FrameOf(s, 6, false, up).mouseUp[0]);

    // a screen twice the reference width doubles the point
    engine::InputFrame big = FrameOf(s, 4, false, idle, 2732, 1536);
    // The scale is 2732 / 1366 = 2, which moves the point to 1366 across and 200 down. Flipped on
    // a height of 1536, that is 1336.
    EXPECT_EQ(big.mousePosition, glm::vec2(1366, 1336));

    // in touch mode it is a finger, not the mouse
    engine::InputFrame began = FrameOf(s, 4, true, idle);
    ASSERT_EQ(began.touches.size(), 1u);
    EXPECT_EQ(began.touches[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(began.touches[0].position, glm::vec2(683, 668));
    EXPECT_FALSE(began.mouseDown[0]);
    engine::InputFrame ended = FrameOf(s, 5, true, began);
    // The finger is still listed on the frame it lifts, in phase Ended, so the game can see where
    // the touch finished.
    ASSERT_EQ(ended.touches.size(), 1u);
    EXPECT_EQ(ended.touches[0].phase, engine::TouchPhase::Ended);
}

TEST(InputScript, ADragMovesEvenlyOverItsFramesAndReleasesAtTheEnd) {
    // The press falls on frame 1 at the start point, frames 2 to 5 move 25 pixels each, and the
    // release comes on frame 6. A drag of N frames thus takes up N + 2 frames in all.
    InputScript s = MustParse("frame 1 drag 0 0 100 0 4\n");
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        engine::InputFrame f = FrameOf(s, 1, touch, engine::InputFrame{});
        // Reads the pointer from the finger or the mouse, so both modes share the same expected
        // positions. The at(0) throws if the finger has vanished halfway through the drag.
        auto pos = [&](const engine::InputFrame& x) {
            return touch ? x.touches.at(0).position : x.mousePosition;
        };
        EXPECT_EQ(pos(f), glm::vec2(0, 768));
        // Each snapshot is built from the one before it, as the held state has to survive. On
        // frame 3 the expected x is 25 * 2 = 50, and on frame 5 it reaches the end point, 100.
        for (int frame = 2; frame <= 5; ++frame) {
            f = FrameOf(s, frame, touch, f);
            EXPECT_EQ(pos(f), glm::vec2(25.0f * static_cast<float>(frame - 1), 768)) << frame;
            if (touch)
                EXPECT_EQ(f.touches.at(0).phase, engine::TouchPhase::Moved);
            else
                EXPECT_TRUE(f.mouseHeld[0] && !f.mouseDown[0] && !f.mouseUp[0]);
        }
        // The release has a frame of its own after the last move, so the end point is seen while
        // the pointer is still down.
        f = FrameOf(s, 6, touch, f);
        if (touch)
            EXPECT_EQ(f.touches.at(0).phase, engine::TouchPhase::Ended);
        else
            EXPECT_TRUE(f.mouseUp[0]);
    }
}

TEST(InputScript, KeysAndTheWheel) {
    // Two actions may share a frame when they do not both need the pointer.
    InputScript s = MustParse("frame 2 key Space\nframe 2 wheel 3\n");
    engine::InputFrame f = FrameOf(s, 2, false, engine::InputFrame{});
    const auto space = static_cast<std::size_t>(engine::KeyCode::Space);
    EXPECT_TRUE(f.keysDown[space]);
    EXPECT_FLOAT_EQ(f.wheelNotches, 3);
    // A key has no release line in the script: it goes up by itself on the next frame, and the
    // wheel falls back to zero.
    f = FrameOf(s, 3, false, f);
    EXPECT_TRUE(f.keysUp[space]);
    EXPECT_FALSE(f.keysHeld[space]);
    EXPECT_FLOAT_EQ(f.wheelNotches, 0);
}

TEST(InputScript, BackgroundAndForegroundMarkTheirFrameOnly) {
    InputScript s = MustParse("frame 4 background\nframe 9 foreground\n");
    engine::InputFrame away = FrameOf(s, 4, false, engine::InputFrame{});
    EXPECT_TRUE(away.appEnteredBackground);
    EXPECT_FALSE(away.appEnteredForeground);
    EXPECT_FALSE(FrameOf(s, 5, false, away).appEnteredBackground) << "the next frame is not sent away again";
    // This starts from a fresh snapshot, so the foreground mark does not depend on an earlier
    // background frame.
    EXPECT_TRUE(FrameOf(s, 9, false, engine::InputFrame{}).appEnteredForeground);
    // The script's end is the frame of its last action, here the foreground line.
    EXPECT_EQ(s.EndFrame(), 9);
    std::string error;
    InputScript::Parse("frame 4 background now\n", error);
    EXPECT_EQ(error.rfind("line 1: background takes 0 values", 0), 0u) << error;
}

using InputScriptQueue = testing_support::GameTest;

// The recorder writes each action for the step after the last one its frame ran: a press and release
// that count for one step as a click (the game read both before that step), a held one as a drag
// over the steps it was down, a press the replay could not begin in time one step later, and keys
// by name.
TEST_F(InputScriptQueue, TheRecorderWritesWhatItSawByTheStepItCountsFor) {
    using F = engine::InputFrame;
    // One observed frame: the step count the recorder finds when it looks, and the input that
    // arrived in that frame.
    struct Seen {
        std::int64_t stepsRun;
        std::function<void(F&)> input;
    };
    // An action counts for stepsRun + 1. The press seen at 10 steps becomes step 11 and its
    // release at 13 belongs to step 14; as a drag of N steps lets go N + 1 steps after its press,
    // 14 - 11 - 1 gives the length 2. The move to 250 in between is not written, because a drag
    // keeps only its two ends.
    const Seen frames[] = {
        {4,
         [](F& f) {
             f.MoveMouse({100, 668}).PressMouse(0);
         }},
        {4, [](F& f) { f.ReleaseMouse(0); }}, // same step: a tap
        {5,
         [](F& f) {
             f.MoveMouse({20, 768}).PressMouse(0);
         }}, // counts for step 6, the step after the click's
        {5, [](F& f) { f.ReleaseMouse(0); }},
        {10,
         [](F& f) {
             f.MoveMouse({200, 668}).PressMouse(0);
         }},
        {11,
         [](F& f) {
             f.MoveMouse({250, 668});
         }},
        {13,
         [](F& f) {
             f.MoveMouse({300, 568}).ReleaseMouse(0);
         }},
        {20, [](F& f) { f.PressKey(engine::KeyCode::Space); }},
        {21, [](F& f) { f.Scroll(2); }},
    };
    app::InputRecorder recorder;
    for (const Seen& seen : frames) {
        // The next frame starts from the current input state, so a ReleaseMouse here lets go of
        // the button an earlier entry pressed.
        engine::InputFrame f = engine::Input::NextFrameBase();
        seen.input(f);
        engine::Input::QueueFrame(f);
        engine::Input::BeginFrame();
        // No game loop runs in this test, so the step count is set by hand. It has to be in place
        // before Observe, which dates the input by it.
        engine::Time::fixedStepCount = seen.stepsRun;
        recorder.Observe(false, 1366, 768);
    }
    const std::string script = recorder.Script();
    // Positions are flipped back to the top-left origin: a mouse y of 668 is written as 768 - 668
    // = 100, and 768 as 0.
    EXPECT_NE(script.find("step 5 click 100.000 100.000\n"
                          "step 6 click 20.000 0.000\n"
                          "step 11 drag 200.000 100.000 300.000 200.000 2\n"
                          "step 21 key Space\n"
                          "step 22 wheel 2\n"),
              std::string::npos)
        << script;
    std::string error;
    // The recording must pass the parser's own overlap rule. The clicks on steps 5 and 6 are
    // neighbours, which two taps could not be.
    EXPECT_EQ(InputScript::Parse(script, error).actions().size(), 5u);
    EXPECT_EQ(error, "");
}

TEST_F(InputScriptQueue, AFrameAWindowHasQueuedIsAddedToNotFollowed) {
    InputScript s = MustParse("frame 1 tap 100 100\n");
    engine::InputFrame windowFrame = engine::Input::NextFrameBase();
    windowFrame.PressKey(engine::KeyCode::W);
    engine::Input::QueueFrame(windowFrame);
    // The tap is merged into the frame already waiting. A second queued frame would make the press
    // arrive one frame after the key, hence the count of 1 below.
    s.Inject(1, false);
    ASSERT_EQ(engine::Input::queuedFrames(), 1);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::W));
    // headless, nothing queued: the script queues the release itself
    s.Inject(2, false);
    ASSERT_EQ(engine::Input::queuedFrames(), 1);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    s.Inject(3, false);
    // Frame 3 has no action, so nothing is queued.
    EXPECT_EQ(engine::Input::queuedFrames(), 0);
}

// A click presses and lets go before its step, in two frames of no game time: the press with the
// step's other actions, the release in a frame of its own; the step after may press again.
TEST_F(InputScriptQueue, AClickPressesAndReleasesBeforeItsStep) {
    // A tap on step 3 would let go on step 4 and collide with the next line. A click is over
    // before step 3 runs, which leaves step 4 free for a new press.
    InputScript s = MustParse("step 3 click 100 100\nstep 4 tap 200 100\n");
    EXPECT_FALSE(s.HasClickAt(4));
    ASSERT_TRUE(s.HasClickAt(3));
    // The order matters: the press is queued and begun as one frame, then the release as another.
    // Each BeginFrame makes a single snapshot current, so both edges can be seen.
    s.InjectStep(3, false);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    s.InjectClickReleases(3, false);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    s.InjectStep(4, false);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "the next tap on the very next step";
}

TEST(InputScript, TheExecutableRefusesABadScriptNamingTheLine) {
    auto dir = testing_support::MakeTempDir("input-script");
    const auto path = (dir / "session.txt").string();
    // The unnamed stream is destroyed at the end of the statement, which closes and flushes the
    // file before the executable opens it.
    std::ofstream(path) << "frame 1 tap 10 10\nframe 5 hop\n";
    auto r = testing_support::RunBrindlemoor(
        {"--headless", "--input", path, "--frames", "10", "--data-dir", dir.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(path + ": line 2: unknown action 'hop'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    // a good script plays to the end of the run
    std::ofstream(path) << "frame 2 tap 10 10\nframe 4 key Space\n";
    // Opening the file again truncates it, so nothing of the bad script remains.
    auto good = testing_support::RunBrindlemoor({"--headless", "--scene", "Headless", "--input", path,
                                                 "--frames", "10", "--data-dir", dir.string(), "--assets",
                                                 testing_support::TestAssetsDir()});
    EXPECT_EQ(good.status, 0) << good.err;
    // The trailing space keeps a count such as 100 from matching.
    EXPECT_NE(good.out.find("frames=10 "), std::string::npos) << good.out;

    // A script and the built-in player cannot be used in the same run.
    auto together = testing_support::RunBrindlemoor({"--headless", "--input", path, "--autoplay"});
    EXPECT_EQ(together.status, 2);

    auto missing = testing_support::RunBrindlemoor({"--headless", "--input", (dir / "none.txt").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read input script"), std::string::npos) << missing.err;
    std::filesystem::remove_all(dir);
}

namespace {

// A scene with a platform, a tower on it and an interface bar at the top-left, played by a script.
class InputScriptScene : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The screen has the script's reference size, so At can write screen pixels without
        // scaling them.
        engine::Screen::width = 1366;
        engine::Screen::height = 768;
        engine::Resources::SetAssetsDir(testing_support::TestAssetsDir());
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("InputControl", &error)) << error;
        RunFrames(2, 0.0);
        // The template is filled in while the test still owns it; AddComponent then takes
        // ownership, and tpl is a plain pointer to the component on the Turret object.
        auto turret = std::make_unique<Zelvorn::UnitTower>();
        turret->prefabID = 1;
        turret->isPreview = true;
        // With no build time, the tower does not have to be waited for before the script can
        // select it.
        turret->statsList[0].buildDuration = 0;
        engine::GameObject* t = engine::CreateObject("Turret");
        t->transform().SetPosition({100, 0, 100});
        auto* tpl = static_cast<Zelvorn::UnitTower*>(t->AddComponent(std::move(turret)));
        RunFrames(1, 0.0);
        auto* platform = engine::FindObjectOfType<Zelvorn::BuildPlatform>();
        ASSERT_NE(platform, nullptr);
        tower = Zelvorn::TowerManager::BuildTower(*tpl, platform, 4, false);
        ASSERT_NE(tower, nullptr);
        RunFrames(1, 0.0);
    }

    // A world point as the script writes it: reference pixels from the top-left.
    static std::string At(const glm::vec3& world) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        std::ostringstream out;
        // Undoes the flip that Apply makes. The fixed 768 holds only for the screen height chosen
        // in SetUp.
        out << s.x << ' ' << 768 - s.y;
        return out.str();
    }

    // Set at the end of SetUp and not owned by the fixture.
    Zelvorn::UnitTower* tower = nullptr;
};

TEST_F(InputScriptScene, AScriptedSessionSelectsThroughTheInputControlWithMouseOrFinger) {
    // The second pass reuses the scene of the first. The last tap clears the selection, so the
    // finger starts from the same state as the mouse did.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        std::string error;
        InputScript script = InputScript::Parse("frame 5 tap " + At(tower->GetPos()) +
                                                    "\n"
                                                    "frame 15 tap 100 40   # on the bar\n"
                                                    "frame 25 tap " +
                                                    At({12, 0, 12}) + "\n",
                                                error);
        ASSERT_EQ(error, "");
        // Injects each frame's input before running that frame. The calls cover 1 to 30 without a
        // gap, so every tap gets its release: the one on frame 5 lets go on frame 6, well within
        // the first range.
        auto selectedAfter = [&](long long from, long long to) {
            for (long long f = from; f <= to; ++f) {
                script.Inject(f, touch);
                RunFrames(1);
            }
            return Zelvorn::SelectControl::GetSelectedUnit();
        };
        EXPECT_EQ(selectedAfter(1, 10), tower);
        // The tower must still be selected from the first tap; otherwise this check could not tell
        // an ignored tap from one that selected nothing.
        EXPECT_EQ(selectedAfter(11, 20), tower) << "a tap on the interface leaves the field alone";
        EXPECT_EQ(selectedAfter(21, 30), nullptr) << "a tap on open ground clears the selection";
    }
}

} // namespace

// The recorder writes a key by its script name: every key the game reads has one, and it reads back
// as that key.
TEST(InputScript, EveryKeyHasANameThatReadsBackAsItself) {
    // Walks every key index below KeyCount, so a key added without a script name fails here.
    for (int k = 0; k < engine::InputFrame::KeyCount; ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        const char* name = InputScript::KeyName(key);
        // Stops the test at a null name, which must not reach the string concatenation below.
        ASSERT_NE(name, nullptr) << "key " << k;
        InputScript s = MustParse(std::string("frame 1 key ") + name + "\n");
        ASSERT_EQ(s.actions().size(), 1u) << name;
        EXPECT_EQ(s.actions()[0].key, key) << name;
    }
}
