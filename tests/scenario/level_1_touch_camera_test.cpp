// The camera of level_1 by touch alone, with the rig's own settings from the scene: a pinch zooms
// wherever the two fingers are and stops at the scene's zoom range, two fingers moving together
// turn the rig and the pitch stops at its limits, and one finger pans the rig no farther than the
// pan limits allow at the current zoom.
#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "support/LevelTest.hpp"

#include <cmath>
#include <functional>

using engine::Input;
using engine::InputFrame;
using Zelvorn::CameraControl;

namespace {

class Level1TouchCameraTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::Screen::width = 1366;
        engine::Screen::height = 768;
        Input::touchSupported = true;
        Input::mousePresent = false;
        engine::Resources::SetAssetsDir(testing_support::SourceAssetsDir());
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        RunFrames(3);
        rig = CameraControl::instance.get();
        ASSERT_NE(rig, nullptr);
        ASSERT_TRUE(rig->camT);
    }
    void TearDown() override {
        Input::touchSupported = false;
        Input::mousePresent = true;
        LevelTest::TearDown();
    }

    static void Queue(const std::function<void(InputFrame&)>& change) {
        InputFrame f = Input::NextFrameBase();
        change(f);
        Input::QueueFrame(f);
    }

    // Two fingers down at a and b, then `steps` frames each moving them by da and db, then lifted.
    void TwoFingers(glm::vec2 a, glm::vec2 b, glm::vec2 da, glm::vec2 db, int steps) {
        Queue([&](InputFrame& f) { f.BeginTouch(0, a).BeginTouch(1, b); });
        for (int i = 1; i <= steps; ++i) {
            const float s = static_cast<float>(i);
            Queue([&](InputFrame& f) { f.MoveTouch(0, a + da * s).MoveTouch(1, b + db * s); });
        }
        Queue([](InputFrame& f) { f.EndTouch(0).EndTouch(1); });
        RunFrames(steps + 2);
    }

    // One finger swiped from `from` by `by` pixels a frame for 20 frames, `times` times over.
    void Swipe(glm::vec2 from, glm::vec2 by, int times) {
        for (int k = 0; k < times; ++k) {
            Queue([&](InputFrame& f) { f.BeginTouch(0, from); });
            for (int i = 1; i <= 20; ++i) {
                const float s = static_cast<float>(i);
                Queue([&](InputFrame& f) { f.MoveTouch(0, from + by * s); });
            }
            Queue([](InputFrame& f) { f.EndTouch(0); });
            RunFrames(22);
        }
    }

    // Zooms to the scene's closest or farthest stop and lets the camera glide there.
    void ZoomTo(bool closest) {
        const glm::vec2 step = closest ? glm::vec2(-20, 0) : glm::vec2(20, 0);
        TwoFingers({300, 300}, {1000, 300}, -step, step, 10);
        RunFrames(240);
    }

    CameraControl* rig = nullptr;
};

TEST_F(Level1TouchCameraTest, APinchZoomsWhereverTheFingersAreAndStopsAtTheScenesRange) {
    struct Case {
        const char* name;
        glm::vec2 a, b; // far apart and at a wide angle seen from the screen corner
        glm::vec2 da, db;
    };
    const Case cases[] = {
        {"pinched closer, one finger low right, one high left", {1200, 80}, {150, 700}, {-2, 1}, {2, -1}},
        {"spread apart, one finger high left, one low right", {300, 650}, {1000, 120}, {-2, 2}, {2, -2}},
    };
    const float minZoom = rig->minZoomDistance, maxZoom = rig->maxZoomDistance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = rig->currentZoom;
        const float distanceChange = glm::length((c.b + c.db) - (c.a + c.da)) - glm::length(c.b - c.a);
        TwoFingers(c.a, c.b, c.da, c.db, 1);
        // spreading moves the camera away (more negative), pinching brings it closer
        EXPECT_NEAR(rig->currentZoom, before - distanceChange * rig->zoomSpeed * 0.1f, 1e-3f);
    }
    ZoomTo(true);
    EXPECT_FLOAT_EQ(rig->currentZoom, -minZoom);
    EXPECT_NEAR(rig->camT->localPosition().z, -minZoom, 1e-2f);
    ZoomTo(false);
    EXPECT_FLOAT_EQ(rig->currentZoom, -maxZoom);
    EXPECT_NEAR(rig->camT->localPosition().z, -maxZoom, 1e-2f);
}

TEST_F(Level1TouchCameraTest, TwoFingersMovingTogetherTurnTheRigAndThePitchStopsAtItsLimits) {
    const glm::vec3 start = rig->transform().eulerAngles();
    const float zoom = rig->currentZoom;
    TwoFingers({500, 300}, {800, 300}, {6, 0}, {6, 0}, 10); // both to the right: ten frames of one degree
    EXPECT_NEAR(rig->transform().eulerAngles().y, start.y + 10 * rig->rotateSpeed, 1e-2f);
    EXPECT_NEAR(rig->transform().eulerAngles().x, start.x, 1e-2f);
    EXPECT_FLOAT_EQ(rig->currentZoom, zoom) << "the fingers kept their distance: no zoom";

    struct Case {
        const char* name;
        glm::vec2 move; // screen y grows upwards
        float pitch;
    };
    const Case cases[] = {{"pushed up past the low stop", {0, 4}, rig->minRotateAngle},
                          {"pulled down past the high stop", {0, -4}, rig->maxRotateAngle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 a = c.move.y > 0 ? glm::vec2(500, 100) : glm::vec2(500, 700);
        TwoFingers(a, a + glm::vec2(300, 0), c.move, c.move, 90);
        EXPECT_NEAR(rig->transform().eulerAngles().x, c.pitch, 0.05f);
        EXPECT_NEAR(rig->transform().eulerAngles().z, 0, 1e-2f);
    }
}

TEST_F(Level1TouchCameraTest, OneFingerPansNoFartherThanTheLimitsAtTheCurrentZoom) {
    struct Case {
        const char* name;
        bool closest;
        float extX, extZ; // how far past the plain limits the rig may go at that zoom
    };
    const Case cases[] = {{"zoomed all the way out", false, 0, 0},
                          {"zoomed all the way in", true, rig->limitExtX_ZOut, rig->limitExtZ_ZOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomTo(c.closest);
        Swipe({200, 100}, {40, 30}, 6); // right and up: the rig goes left and back
        EXPECT_NEAR(rig->transform().position().x, rig->minPosX - c.extX, 1e-3f);
        EXPECT_NEAR(rig->transform().position().z, rig->minPosZ - c.extZ, 1e-3f);
        Swipe({1100, 700}, {-40, -30}, 12);
        EXPECT_NEAR(rig->transform().position().x, rig->maxPosX + c.extX, 1e-3f);
        EXPECT_NEAR(rig->transform().position().z, rig->maxPosZ + c.extZ, 1e-3f);
    }
}

} // namespace
