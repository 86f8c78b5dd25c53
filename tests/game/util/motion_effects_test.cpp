// Motion and flash components: the oscillation's range and period, the swing that steps per frame,
// the spin per second, the pulse on real time and the flash that a higher frequency cuts short.
#include "support/GameTest.hpp"

#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/util/OscillateMove.hpp"
#include "game/util/OscillateRotate.hpp"
#include "game/util/RotateYAxis.hpp"
#include "game/util/UI_AnimateScale.hpp"
#include "game/util/UI_Flashing.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <numbers>

using namespace Zelvorn;

namespace {

// Attach puts each component on an object of its own, so a test can run several cases in turn and
// destroy the finished object before the next one starts.
class MotionTest : public testing_support::GameTest {
protected:
    template <class T>
    T* Attach(const glm::vec3& pos = glm::vec3(0.0f), const std::function<void(T&)>& configure = {}) {
        // The component is configured while it is still loose and is handed to the object
        // afterwards, so its settings are in place before any start-up hook can read them. The
        // object then owns it, and the returned pointer is just a view that dies with the object.
        engine::GameObject* o = engine::CreateObject("Decoration");
        o->transform().SetLocalPosition(pos);
        auto c = std::make_unique<T>();
        if (configure) configure(*c);
        return static_cast<T*>(o->AddComponent(std::move(c)));
    }

    // Signed yaw of the object's forward, degrees.
    static float Yaw(const engine::Transform& t) {
        // x goes first in atan2, so a forward of +z reads 0 and +x reads 90 degrees. The result
        // wraps at 180, so the tests keep their expected angles below that.
        const glm::vec3 f = t.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(MotionTest, OscillationSpansTheMagnitudeOnItsAxisWithPeriodTwoPiOverSpeed) {
    const glm::vec3 start{1, 2, 3};
    for (auto axis : {OscillateMove::_Axis::X, OscillateMove::_Axis::Y, OscillateMove::_Axis::Z}) {
        // The axis value doubles as the index into the position vector, so X, Y and Z have to be
        // 0, 1 and 2.
        const int a = static_cast<int>(axis);
        auto* move = Attach<OscillateMove>(start, [&](OscillateMove& m) { m.axis = axis; });
        float lo = 1e9f, hi = -1e9f;
        const double frame = 1.0 / 120.0;
        // One whole period at speed 5 is 2π/5 ≈ 1.257 s, about 151 frames. The clock is not reset
        // between axes, so the loop may start at any phase; a whole period still passes both
        // extremes.
        const float end = engine::Time::time + 2 * std::numbers::pi_v<float> / 5;
        while (engine::Time::time < end) {
            engine::Engine::RunFrame(frame);
            const glm::vec3 p = move->transform().localPosition();
            lo = std::min(lo, p[a] - start[a]);
            hi = std::max(hi, p[a] - start[a]);
            for (int other = 0; other < 3; ++other)
                if (other != a) {
                    ASSERT_FLOAT_EQ(p[other], start[other]) << "axis " << a;
                }
        }
        // Frames are 5/120 ≈ 0.042 rad apart, so the sample nearest a peak is at most 0.021 rad
        // off it and misses the peak by about 0.0001, well inside the tolerance.
        EXPECT_NEAR(lo, -0.5f, 1e-3f) << "axis " << a;
        EXPECT_NEAR(hi, 0.5f, 1e-3f) << "axis " << a;
        const float t = engine::Time::time;
        // The offset follows the absolute game time and not the time since the component was
        // attached, so the clock goes into the sine as it is.
        EXPECT_NEAR(move->transform().localPosition()[a], start[a] + 0.5f * std::sin(5 * t), 1e-4f);
        engine::Destroy(&move->gameObject());
    }
}

TEST_F(MotionTest, OscillationFollowsGameTimeAndStopsWhilePaused) {
    auto* move = Attach<OscillateMove>({0, 0, 0}, [](OscillateMove& m) { m.axis = OscillateMove::_Axis::Y; });
    RunFrames(10);
    const float y = move->transform().localPosition().y;
    // Frames keep running at scale 0 but game time stands still, so the sine must give the same
    // height again.
    engine::Time::timeScale = 0;
    RunFrames(10);
    EXPECT_FLOAT_EQ(move->transform().localPosition().y, y);
}

// The swing turns `speed` degrees per frame, so halving the frame rate halves the angle covered:
// after the 0.5 s pause it swings half a duration, pauses, then a full duration back.
TEST_F(MotionTest, SwingStepsPerFrameAndPausesBetweenSwings) {
    struct Case {
        double fps;
        float firstSwing; // degrees after the first half swing
    } cases[] = {{60, 60}, {30, 30}};
    for (const Case& c : cases) {
        engine::Random::SetGenerator([] { return 0u; }); // a draw of 0: the first swing is positive
        auto* swing =
            Attach<OscillateRotate>({}, [](OscillateRotate& r) { r.axis = OscillateRotate::_Axis::Y; });
        // The fixed draw covers just the attaching, so the test relies on the first direction
        // being drawn by then.
        engine::Random::SetGenerator({});
        const double frame = 1.0 / c.fps;
        RunSeconds(0.45, frame);
        EXPECT_NEAR(Yaw(swing->transform()), 0, 1e-3f) << c.fps << " fps: still in the first pause";
        RunSeconds(1.05, frame); // 1.5 s: the half swing is over
        // The wide tolerance takes in a frame more or less where a pause turns into a swing. The
        // checks inside a pause are tight, because nothing may turn there.
        EXPECT_NEAR(Yaw(swing->transform()), c.firstSwing, 2.5f) << c.fps << " fps";
        const float atPause = Yaw(swing->transform());
        RunSeconds(0.9, frame); // 2.4 s: in the pause
        EXPECT_NEAR(Yaw(swing->transform()), atPause, 1e-3f) << c.fps << " fps";
        RunSeconds(2.1, frame); // 4.5 s: a full swing back
        // A full swing back passes through the start: 60 - 120 = -60 at 60 fps and 30 - 60 = -30
        // at 30 fps.
        EXPECT_NEAR(Yaw(swing->transform()), c.firstSwing - 2 * c.firstSwing, 5.0f) << c.fps << " fps";
        engine::Destroy(&swing->gameObject());
    }
}

TEST_F(MotionTest, SpinTurns175DegreesPerSecondAtAnyFrameRate) {
    for (double fps : {60.0, 20.0}) {
        auto* spin = Attach<RotateYAxis>();
        RunSeconds(0.5, 1.0 / fps);
        // Half a second at 175 degrees per second is 87.5, in 30 frames at 60 fps or 10 at 20 fps,
        // and stays clear of the wrap in Yaw.
        EXPECT_NEAR(Yaw(spin->transform()), 87.5f, 0.5f) << fps << " fps";
        engine::Destroy(&spin->gameObject());
    }
}

TEST_F(MotionTest, PulseAddsUpToTheMagnitudeOnRealTimeAlsoWhilePaused) {
    auto* pulse = Attach<UI_AnimateScale>({}, [](UI_AnimateScale& s) { s.magnitude = 0.4f; });
    pulse->transform().SetLocalScale(glm::vec3(2));
    // The pulse is added to this base and does not multiply it: with a base of 2 and a value of
    // 0.4 the scale is 2.4, not 2.8. The base is therefore set together with the transform's
    // scale.
    pulse->defaultScale = glm::vec3(2);
    engine::Time::timeScale = 0;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        const glm::vec3 s = pulse->transform().localScale();
        ASSERT_FLOAT_EQ(s.x, 2 + pulse->value);
        ASSERT_FLOAT_EQ(s.y, s.x);
        lo = std::min(lo, pulse->value);
        hi = std::max(hi, pulse->value);
    }
    EXPECT_NEAR(lo, 0, 0.01f);
    EXPECT_NEAR(hi, 0.4f, 0.01f);
}

TEST_F(MotionTest, FlashRampsFromMaxTowardMinEachPeriod) {
    struct Case {
        const char* what;
        float frequency;
        bool inverse;
        // The ramp takes one second whatever the frequency. At frequency 2 the period is 0.5 s, so
        // half of the 0.6 span is covered: 0.8 - 0.3 = 0.5, or 0.2 + 0.3 = 0.5 when inverted.
        float lowest, highest; // alpha over three seconds
    } cases[] = {
        {"frequency 1 ramps the whole way", 1, false, 0.2f, 0.8f},
        {"frequency 2 stops at the midpoint", 2, false, 0.5f, 0.8f},
        {"inverse frequency 2 rises to the midpoint", 2, true, 0.2f, 0.5f},
        {"frequency 0.5 rests at the end value", 0.5f, false, 0.2f, 0.8f},
    };
    for (const Case& c : cases) {
        auto* flash = Attach<UI_Flashing>({}, [&](UI_Flashing& f) {
            f.frequency = c.frequency;
            f.inverse = c.inverse;
            f.min = 0.2f;
            f.max = 0.8f;
        });
        auto* group = flash->gameObject().GetComponent<engine::ui::CanvasGroup>();
        ASSERT_NE(group, nullptr) << c.what << ": a canvas group is added when missing";
        float lo = 1e9f, hi = -1e9f;
        int atEnd = 0;
        for (int i = 0; i < 300; ++i) {
            engine::Engine::RunFrame(0.01);
            lo = std::min(lo, group->alpha);
            hi = std::max(hi, group->alpha);
            if (std::abs(group->alpha - 0.2f) < 1e-4f) ++atEnd;
        }
        EXPECT_NEAR(lo, c.lowest, 0.02f) << c.what;
        // The alpha may stop a little short of its lowest value between two frames, but it must
        // not go past it, hence the second and tighter bound.
        EXPECT_GE(lo, c.lowest - 1e-4f) << c.what;
        EXPECT_NEAR(hi, c.highest, 0.02f) << c.what;
        if (c.frequency < 1) {
            // At frequency 0.5 the ramp fills the first second of a two-second period and the rest
            // fills the other. Three seconds of 0.01 s frames hold one such rest, about 100
            // frames, so 50 leaves a wide margin.
            EXPECT_GT(atEnd, 50) << c.what << ": rests for the second half of each period";
        }
        engine::Destroy(&flash->gameObject());
    }
}

} // namespace
