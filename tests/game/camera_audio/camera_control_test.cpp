// CameraControl: drags that start over the interface, pan limits linked to the zoom, the zoom and
// pitch stops, drag panning suspended by a tower drag, and the two-finger pinch and turn.
#include "support/GameTest.hpp"
#include "support/UiScene.hpp"

#include "engine/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/ui/UIControl.hpp"

#include <cmath>
#include <functional>

using engine::Input;
using engine::InputFrame;
using Zelvorn::CameraControl;

namespace {
const glm::vec2 centre{683, 384};
} // namespace

class CameraControlTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Queue([](InputFrame& f) { f.MoveMouse(centre); }); // off the edge bands
    }

    // A rig at the origin pitched 45 degrees with its camera `distance` behind it, started by one frame.
    CameraControl* MakeRig(float distance = 20, const std::function<void(CameraControl&)>& configure = {}) {
        engine::GameObject* rig = engine::CreateObject("CameraRig");
        rig->transform().SetEulerAngles(glm::vec3(45, 0, 0));
        engine::GameObject* cam = engine::CreateObject("Main Camera", &rig->transform());
        cam->tag = "MainCamera";
        cam->transform().SetLocalPosition(glm::vec3(0, 0, -distance));
        cam->AddComponent<engine::Camera>();
        auto* c = rig->AddComponent<CameraControl>();
        if (configure) configure(*c);
        RunFrames(1, 0.0);
        return c;
    }

    // An interface rectangle over the screen centre, with the canvas and event system it needs.
    void MakeInterfaceOverCentre() {
        engine::GameObject* canvas = testing_support::MakeCanvas();
        testing_support::MakeEventSystem();
        engine::GameObject* item = engine::CreateObject("Panel", &canvas->transform());
        auto* rt = item->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
        rt->sizeDelta = glm::vec2(300, 300);
        rt->SetPosition(centre);
        item->AddComponent<engine::ui::Image>();
    }

    static void Queue(const std::function<void(InputFrame&)>& change) {
        InputFrame f = Input::NextFrameBase();
        change(f);
        Input::QueueFrame(f);
    }

    // A drag with `button` (or one finger) from the centre by `by` pixels over three frames of 0.1 s.
    void Drag(int button, glm::vec2 by, bool touch = false) {
        auto at = [&](float t) { return centre + by * t; };
        Queue(
            [&](InputFrame& f) { touch ? f.BeginTouch(0, centre) : f.MoveMouse(centre).PressMouse(button); });
        Queue([&](InputFrame& f) { touch ? f.MoveTouch(0, at(0.5f)) : f.MoveMouse(at(0.5f)); });
        Queue([&](InputFrame& f) { touch ? f.MoveTouch(0, at(1)) : f.MoveMouse(at(1)); });
        Queue([&](InputFrame& f) { touch ? f.EndTouch(0) : f.ReleaseMouse(button); });
        RunFrames(4, 0.1);
    }
};

TEST_F(CameraControlTest, APressOverTheInterfaceStartsNoPanOrRotation) {
    struct Case {
        const char* name;
        bool overInterface;
        int button; // 0 pan, 1 rotate
        bool touch;
        bool moves;
    };
    const Case cases[] = {
        {"pan on the field", false, 0, false, true},   {"pan over the interface", true, 0, false, false},
        {"turn on the field", false, 1, false, true},  {"turn over the interface", true, 1, false, false},
        {"finger on the field", false, 0, true, true}, {"finger over the interface", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.overInterface) MakeInterfaceOverCentre();
        CameraControl* cam = MakeRig(20, [&](CameraControl& cc) { cc.useTouchInput = c.touch; });
        Drag(c.button, glm::vec2(40, 30), c.touch);
        glm::vec3 pos = cam->transform().position();
        glm::vec3 euler = cam->transform().eulerAngles();
        bool moved = glm::length(pos) > 1e-3f || std::abs(euler.x - 45) > 1e-3f || std::abs(euler.y) > 1e-3f;
        EXPECT_EQ(moved, c.moves);
        EXPECT_FALSE(cam->dragScrolling);
        EXPECT_FALSE(cam->dragRotating);
    }
}

TEST_F(CameraControlTest, LinkedPanLimitsWidenWithTheZoom) {
    struct Case {
        float distance, minZoom, maxZoom;
        float limit;
    };
    const Case cases[] = {
        {8, 8, 30, 20},  // closest: the full extension
        {30, 8, 30, 10}, // farthest: the plain limits
        {19, 8, 30, 15},
        {8, 8, 8, 20}, // a single zoom distance is the closest one, and no NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        TearDown();
        SetUp();
        CameraControl* cam = MakeRig(c.distance, [&](CameraControl& cc) {
            cc.linkPanLimitToZoom = true;
            cc.minZoomDistance = c.minZoom;
            cc.maxZoomDistance = c.maxZoom;
        });
        cam->transform().SetPosition(glm::vec3(100, 0, -100));
        RunFrames(1, 0.01);
        EXPECT_NEAR(cam->transform().position().x, c.limit, 1e-3f);
        EXPECT_NEAR(cam->transform().position().z, -c.limit, 1e-3f);
    }
}

TEST_F(CameraControlTest, TheWheelStopsTheZoomAtTheClosestDistance) {
    CameraControl* cam = MakeRig(9);
    ASSERT_FLOAT_EQ(cam->currentZoom, -9);
    Queue([](InputFrame& f) { f.Scroll(1); }); // 0.1 x zoomSpeed 5: half a unit closer
    RunFrames(1, 0.01);
    EXPECT_FLOAT_EQ(cam->currentZoom, -8.5f);
    Queue([](InputFrame& f) { f.Scroll(3); });
    RunFrames(1, 0.01);
    EXPECT_FLOAT_EQ(cam->currentZoom, -8);
    RunFrames(120, 0.05);
    EXPECT_NEAR(cam->camT->localPosition().z, -8, 1e-3f);
}

TEST_F(CameraControlTest, ATowerDragSuspendsDragPanningButNotKeysOrTheEdge) {
    CameraControl* cam = MakeRig();
    CameraControl::DisableScrollCursorDrag();
    Drag(0, glm::vec2(40, 0));
    EXPECT_FLOAT_EQ(cam->transform().position().x, 0);

    Queue([](InputFrame& f) { f.PressKey(engine::KeyCode::RightArrow); });
    Queue([](InputFrame& f) { f.ReleaseKey(engine::KeyCode::RightArrow); });
    RunFrames(2, 0.1); // one frame of the axis at 1: 5 units per second
    EXPECT_NEAR(cam->transform().position().x, 0.5f, 1e-4f);

    Queue([](InputFrame& f) { f.MoveMouse(glm::vec2(1366, 384)); });
    Queue([](InputFrame& f) { f.MoveMouse(centre); });
    RunFrames(2, 0.1);
    EXPECT_NEAR(cam->transform().position().x, 1.0f, 1e-4f);

    CameraControl::EnableScrollCursorDrag();
    Drag(0, glm::vec2(40, 0)); // -0.1 x 20 px per step, 5 units per second, two steps of 0.1 s
    EXPECT_NEAR(cam->transform().position().x, 1.0f - 2.0f, 1e-4f);
}

// With the input control's disableCameraDragOnDragNDrop off, a drag pans the camera during a tower
// drag too: the setting is read, not assumed on.
TEST_F(CameraControlTest, WithTheInputControlsSettingOffATowerDragLeavesDragPanningOn) {
    engine::CreateObject("UIControl")->AddComponent<Zelvorn::UIControl>()->disableCameraDragOnDragNDrop =
        false;
    CameraControl* cam = MakeRig();
    CameraControl::DisableScrollCursorDrag(); // as the tower manager does when a drag starts
    Drag(0, glm::vec2(40, 0));
    EXPECT_NEAR(cam->transform().position().x, -2.0f, 1e-4f);
}

TEST_F(CameraControlTest, APitchDragStopsAtTheRotateLimits) {
    struct Case {
        float dy;
        float pitch;
    };
    for (const Case& c : {Case{-100, 89}, Case{100, 10}, Case{20, 25}}) {
        SCOPED_TRACE(c.dy);
        TearDown();
        SetUp();
        CameraControl* cam = MakeRig();
        Drag(1, glm::vec2(30, c.dy));
        glm::vec3 e = cam->transform().eulerAngles();
        EXPECT_NEAR(e.x, c.pitch, 1e-2f);
        EXPECT_NEAR(e.y, 30, 1e-2f);
        EXPECT_NEAR(std::fmod(e.z, 360.0f), 0, 1e-2f);
    }
}

// Two fingers wherever they are on the screen: the zoom follows the change of their distance while
// both move, by 0.1 x zoomSpeed per pixel, farther when they spread.
TEST_F(CameraControlTest, APinchCountsWheneverBothFingersMoveAndTheirDistanceChanges) {
    struct Case {
        const char* name;
        glm::vec2 a, b; // start
        glm::vec2 moveA, moveB;
        float zoomChange;
    };
    const Case cases[] = {
        {"spread, far apart on the screen", {100, 700}, {900, 100}, {-4, 3}, {4, -3}, -5},
        {"pinch, side by side", {600, 384}, {700, 384}, {10, 0}, {-10, 0}, 10},
        {"one finger still", {600, 384}, {700, 384}, {-10, 0}, {0, 0}, 0},
        {"both slide together", {600, 384}, {700, 384}, {0, 10}, {0, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CameraControl* cam = MakeRig(20, [](CameraControl& cc) {
            cc.useTouchInput = true;
            cc.enableRotate = false;
        });
        Queue([&](InputFrame& f) { f.BeginTouch(0, c.a).BeginTouch(1, c.b); });
        Queue([&](InputFrame& f) { f.MoveTouch(0, c.a + c.moveA).MoveTouch(1, c.b + c.moveB); });
        RunFrames(2, 0.0);
        EXPECT_NEAR(cam->currentZoom, -20 + c.zoomChange, 1e-3f);
    }
}

TEST_F(CameraControlTest, TwoFingersTurnTheRigByTheirMeanDirection) {
    Input::touchSupported = true; // a touch device takes the touch scheme without useTouchInput
    CameraControl* cam = MakeRig(20, [](CameraControl& cc) {
        cc.enableZoom = false;
        cc.rotateSpeed = 10;
    });
    Queue([](InputFrame& f) { f.BeginTouch(0, {600, 384}).BeginTouch(1, {700, 384}); });
    Queue([](InputFrame& f) { f.MoveTouch(0, {650, 384}).MoveTouch(1, {750, 384}); }); // both right
    Queue([](InputFrame& f) { f.MoveTouch(0, {650, 380}).MoveTouch(1, {750, 380}); }); // both down
    RunFrames(3, 0.0);
    glm::vec3 e = cam->transform().eulerAngles();
    EXPECT_NEAR(e.y, 10, 1e-2f);
    EXPECT_NEAR(e.x, 55, 1e-2f);
}

TEST_F(CameraControlTest, TheMainCameraIsCachedAndItsAbsenceIsReported) {
    engine::LogCapture log;
    EXPECT_EQ(CameraControl::GetMainCam(), nullptr);
    EXPECT_EQ(log.Count("Main camera not found"), 1);
    CameraControl* cam = MakeRig();
    EXPECT_EQ(CameraControl::GetMainCam(), cam->camT->gameObject().GetComponent<engine::Camera>());
    EXPECT_EQ(CameraControl::instance.get(), cam);
    engine::Destroy(&cam->gameObject());
    RunFrames(1, 0.0);
    EXPECT_FALSE(CameraControl::instance);
    EXPECT_EQ(CameraControl::GetMainCam(), nullptr);
}

TEST_F(CameraControlTest, AvoidClippingPullsTheCameraInFrontOfAnObstacle) {
    CameraControl* cam = MakeRig(20, [](CameraControl& cc) { cc.avoidClipping = true; });
    engine::GameObject* rock = engine::CreateObject("Rock");
    rock->transform().SetPosition(cam->transform().TransformPoint(glm::vec3(0, 0, -11)));
    rock->AddComponent<engine::SphereCollider>()->radius = 1; // its near side 10 units behind the rig
    RunFrames(1, 0.05);                                       // 50 x frame time: all the way at once
    EXPECT_TRUE(cam->hasObstacle);
    EXPECT_NEAR(cam->camT->localPosition().z, -8.5f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->currentZoom, -20); // the wanted distance is kept for when the way clears

    engine::Destroy(rock);
    RunFrames(200, 0.05);
    EXPECT_FALSE(cam->hasObstacle);
    EXPECT_NEAR(cam->camT->localPosition().z, -20, 1e-3f);
}
