// Projection of the world onto a render target: it agrees with the camera's own projection, and
// polygons are cut at the near plane and at the target's edges.
#include "engine/Math.hpp"
#include "engine/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/View.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

class ViewTest : public EngineTest {
protected:
    Camera* MakeCamera(bool orthographic) {
        GameObject* go = CreateObject("Cam");
        go->tag = "MainCamera";
        go->transform().SetPosition({1, 8, -9});
        go->transform().SetEulerAngles({40, 15, 0});
        Camera* cam = go->AddComponent<Camera>();
        cam->orthographic = orthographic;
        cam->orthographicSize = 6;
        return cam;
    }
};

std::vector<WorldVertex> Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return {{a, {0, 0}, glm::vec4(1)}, {b, {1, 0}, glm::vec4(1)}, {c, {0, 1}, glm::vec4(1)}};
}

} // namespace

TEST_F(ViewTest, PixelsAreTheCameraScreenPointsWithYFromTheTop) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(ortho);
        View view(*cam, Screen::width, Screen::height);
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 4), glm::vec3(-5, 2, 10)}) {
            glm::vec3 s = cam->WorldToScreenPoint(p);
            glm::vec2 px = view.WorldToPixel(p);
            EXPECT_NEAR(px.x, s.x, 0.05f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(px.y, static_cast<float>(Screen::height) - s.y, 0.05f);
        }
        Destroy(&cam->gameObject());
        RunFrames(1);
    }
}

TEST_F(ViewTest, PolygonsAreCutAtTheNearPlaneAndTheTargetEdges) {
    Camera* cam = MakeCamera(false);
    cam->transform().SetPosition({0, 0, 0});
    cam->transform().SetRotation(glm::quat(1, 0, 0, 0));
    View view(*cam, 200, 100);
    DrawList list;
    // Wholly behind the viewer: nothing.
    EXPECT_FALSE(view.Submit(list, {}, Triangle({0, 0, -5}, {1, 0, -5}, {0, 1, -5})));
    // Reaching from behind the viewer to far ahead: only what lies in front is kept.
    EXPECT_TRUE(view.Submit(list, {}, Triangle({-1, -1, -4}, {1, -1, -4}, {0, -1, 20})));
    // Much larger than the view: cut to the target.
    EXPECT_TRUE(view.Submit(list, {}, Triangle({-500, -500, 10}, {500, -500, 10}, {0, 500, 10})));
    ASSERT_EQ(list.items().size(), 2u);
    for (const DrawVertex& v : list.vertices()) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_LE(v.position.x, 200.001f);
        EXPECT_GE(v.position.y, -1e-3f);
        EXPECT_LE(v.position.y, 100.001f);
    }
}
