/*
 * Checks how a camera converts between world, screen and viewport points and rays, how its
 * matrices agree with those conversions, and which camera counts as the main one. Tests place a
 * camera with MakeCamera, project points whose position relative to it is known, and compare the
 * result with hand-worked values or with the reverse conversion. Camera and Screen hold static
 * state shared by all tests, so the fixture resets both before and after each one. The pixel
 * values expected here assume the 1366 x 768 screen unless a test sets another size. Loops that
 * make several cameras destroy each one and run a frame before making the next.
 */
#include "engine/render/Camera.hpp"

#include "engine/Math.hpp"
#include "engine/Screen.hpp"
#include "support/EngineTest.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Ray;
using engine::Screen;
namespace Math = engine::Math;

// Used for world distances, depths, directions and viewport fractions. Comparisons of pixel
// positions allow 1e-2 instead, because neighbouring floats near 1366 are already about 1e-4
// apart.
constexpr float kScreenEps = 1e-3f;

class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Camera::ResetForTests();
        Screen::ResetForTests();
    }
    // The statics are reset again after the base teardown, so that a changed value, such as a
    // Screen::width of 800, does not reach the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Camera::ResetForTests();
        Screen::ResetForTests();
    }

    // The object has no parent, so the local pose is also the world pose. `euler` is in degrees.
    // With the default tag the camera is not a candidate for Camera::main().
    static Camera* MakeCamera(const std::string& name, glm::vec3 pos = {}, glm::vec3 euler = {},
                              const std::string& tag = "Untagged") {
        GameObject* obj = engine::CreateObject(name);
        obj->tag = tag;
        obj->transform().SetLocalPosition(pos);
        obj->transform().SetLocalRotation(Math::Euler(euler));
        return obj->AddComponent<Camera>();
    }

    // Removes from v its part along the ray and measures what is left, which requires a unit
    // direction. With origin 0, direction (0, 0, 1) and p (3, 4, 10), the part along the ray is 10
    // and the rest, (3, 4, 0), has length 5. It measures to the whole line, so a point behind the
    // origin can also give 0; the caller checks the side separately.
    static float DistanceToRay(const Ray& ray, glm::vec3 p) {
        glm::vec3 v = p - ray.origin;
        return glm::length(v - ray.direction * glm::dot(v, ray.direction));
    }
};

TEST_F(CameraTest, ARayThroughAPointsScreenPositionPassesThroughThePoint) {
    struct Pose {
        glm::vec3 position, euler;
    };
    const std::vector<Pose> poses = {
        {{0, 0, -10}, {0, 0, 0}},
        {{0, 30, -20}, {50, 0, 0}},   // looking down at the field, as a level camera does
        {{5, 12, 7}, {35, 135, 0}},   // turned about two axes
        {{-3, 4, 2}, {-20, -70, 15}}, // and rolled
    };
    const std::vector<glm::vec3> offsets = {{0, 0, 10}, {3, -2, 15}, {-6, 4, 30}, {0.5f, 0.5f, 2}};
    for (bool ortho : {false, true}) {
        for (const Pose& pose : poses) {
            Camera* cam = MakeCamera("cam", pose.position, pose.euler);
            cam->orthographic = ortho;
            for (glm::vec3 offset : offsets) {
                // Points placed in front of the camera, in its own frame.
                glm::vec3 world = cam->transform().position() + cam->transform().rotation() * offset;
                glm::vec3 screen = cam->WorldToScreenPoint(world);
                SCOPED_TRACE(::testing::Message() << (ortho ? "ortho " : "persp ") << "euler " << pose.euler.x
                                                  << "," << pose.euler.y << "," << pose.euler.z << " offset "
                                                  << offset.x << "," << offset.y << "," << offset.z);
                EXPECT_NEAR(screen.z, offset.z, kScreenEps); // depth along forward
                Ray ray = cam->ScreenPointToRay(screen);
                EXPECT_NEAR(DistanceToRay(ray, world), 0, kScreenEps);
                EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0); // ahead of the ray, not behind
                // The z of `screen` is the depth, which is what lets this conversion recover the
                // exact point and not just a line.
                EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(screen), world), 0, kScreenEps);
            }
            engine::Destroy(&cam->gameObject());
            RunFrames(1);
        }
    }
}

TEST_F(CameraTest, PerspectiveProjectionMatchesTheFieldOfViewAndAspect) {
    Camera* cam = MakeCamera("cam");
    cam->fieldOfView = 90; // half height equals depth
    // Must match the screen size the fixture resets to, or the left and right edge cases are off.
    const float aspect = 1366.0f / 768.0f;
    struct Case {
        glm::vec3 world, screen;
    };
    // At depth d the view reaches d up and d * aspect sideways. For (5 * aspect, 0, 5) the
    // sideways fraction is 1, so x is (1 + 1) / 2 * 1366 = 1366, while y stays at the middle, 384.
    const Case cases[] = {
        {{0, 0, 5}, {683, 384, 5}},           // straight ahead: the centre
        {{0, 5, 5}, {683, 768, 5}},           // top edge
        {{0, -2, 2}, {683, 0, 2}},            // bottom edge
        {{5 * aspect, 0, 5}, {1366, 384, 5}}, // right edge
        {{-aspect, 1, 1}, {0, 768, 1}},       // top-left corner
    };
    for (const Case& c : cases) {
        glm::vec3 got = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(glm::distance(got, c.screen), 0, 1e-2f)
            << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    // A camera turned to face +x (yaw 90) sees a point on +x straight ahead.
    cam->transform().SetLocalRotation(Math::Euler(0, 90, 0));
    EXPECT_NEAR(glm::distance(cam->WorldToScreenPoint({7, 0, 0}), glm::vec3(683, 384, 7)), 0, 1e-2f);
    // Its right is then -z: a left-handed camera; a right-handed one would put this point on the left edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({7, 0, -7 * aspect}).x, 1, kScreenEps);
}

TEST_F(CameraTest, OrthographicProjectionUsesTheSizeAsHalfTheHeight) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 4;
    // With a size of 4, y = 4 is the top edge at any depth. The z of the result is the distance
    // from the camera, 50 - (-10) = 60, not a 0..1 depth.
    EXPECT_NEAR(glm::distance(cam->WorldToViewportPoint({0, 4, 50}), glm::vec3(0.5f, 1, 60)), 0, kScreenEps);
    EXPECT_NEAR(glm::distance(cam->WorldToViewportPoint({0, -4, 0}), glm::vec3(0.5f, 0, 10)), 0, kScreenEps);
    Ray a = cam->ScreenPointToRay({100, 100, 0});
    Ray b = cam->ScreenPointToRay({1200, 700, 0});
    EXPECT_NEAR(glm::distance(a.direction, glm::vec3(0, 0, 1)), 0, kScreenEps); // parallel rays
    EXPECT_NEAR(glm::distance(b.direction, glm::vec3(0, 0, 1)), 0, kScreenEps);
    // Rays start on the near plane, not at the camera's own position.
    EXPECT_NEAR(a.origin.z, -10 + cam->nearClipPlane, kScreenEps);
}

TEST_F(CameraTest, TheScreenSizeSetsTheAspect) {
    Camera* cam = MakeCamera("cam");
    cam->fieldOfView = 90;
    // Set after the camera was made, so the aspect has to be taken from Screen at the time of the
    // conversion. With a square screen and 90 degrees, (1, 1, 1) lands on the top-right corner.
    Screen::width = 800;
    Screen::height = 800;
    EXPECT_NEAR(glm::distance(cam->WorldToScreenPoint({1, 1, 1}), glm::vec3(800, 800, 1)), 0, 1e-2f);
    Ray ray = cam->ScreenPointToRay({0, 400, 0});
    EXPECT_NEAR(glm::distance(ray.direction, glm::normalize(glm::vec3(-1, 0, 1))), 0, kScreenEps);
}

TEST_F(CameraTest, TheRendererMatricesAgreeWithTheProjection) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera("cam", {2, 8, -6}, {40, 20, 0});
        cam->orthographic = ortho;
        for (glm::vec3 offset : {glm::vec3(0, 0, 5), glm::vec3(1, -2, 12), glm::vec3(-3, 1, 40)}) {
            glm::vec3 world = cam->transform().position() + cam->transform().rotation() * offset;
            glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(world, 1);
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            glm::vec3 viewport = cam->WorldToViewportPoint(world);
            // Maps -1..1 after the divide by w onto the viewport's 0..1.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, kScreenEps) << ortho;
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, kScreenEps) << ortho;
            // Clip depth runs from 0 to 1 here, not from -1 to 1.
            EXPECT_GE(clip.z / clip.w, 0.0f);
            EXPECT_LE(clip.z / clip.w, 1.0f);
        }
        engine::Destroy(&cam->gameObject());
        RunFrames(1);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Minimap");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("Main Camera", {}, {}, "MainCamera");
    Camera* second = MakeCamera("Backup Camera", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive, so this shows that enabling makes the first
    // eligible again, not which of the two would win.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);

    engine::Destroy(&first->gameObject());
    RunFrames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    second->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), second);
    // The untagged camera is counted along with the second one; the destroyed camera is gone from
    // the list.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    (void)untagged;
}

} // namespace
