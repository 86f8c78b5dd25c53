// The renderer skips what the camera cannot see: the frame it collects must be the one it collects
// when every renderer is asked.
#include "engine/Math.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "support/EngineTest.hpp"

#include <random>
#include <sstream>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Everything that reaches the screen, as text, so that two lists compare in one line.
std::string Describe(const DrawList& list) {
    // Items are written in list order, so a different drawing order counts as a difference too.
    // Numbers are rounded to the stream's default six significant digits.
    std::ostringstream out;
    for (const DrawItem& item : list.items()) {
        out << item.style.texture << '/' << item.style.sortingOrder << '/' << item.depth << ':';
        for (const DrawVertex& v : list.VerticesOf(item)) out << v.position.x << ',' << v.position.y << ' ';
        out << '\n';
    }
    return out.str();
}

// A renderer that counts how often it is asked, with a box of a given size as its bounds.
class Probe final : public RenderComponent {
    ENGINE_COMPONENT(Probe)
public:
    // Half sizes, measured from the centre: the default box is one unit wide.
    glm::vec3 extents{0.5f};
    // Mutable because Collect is const, yet has to record that it was called.
    mutable int collected = 0;
    void Collect(const RenderContext&, DrawList&) const override { ++collected; }
    // The box is centred on the object and aligned to the world axes; the object's rotation and
    // scale are not applied.
    bool DrawBounds(Bounds& out) const override {
        out = {transform().position(), extents};
        return true;
    }
};

// One camera setup per test instance. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct CameraCase {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
};

class CullingTest : public EngineTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    // The tag makes this the main camera, the one CollectWorld draws for. The far plane at 40 is
    // what the depths in both tests are measured against.
    Camera* AddCamera(const CameraCase& c) {
        GameObject* cam = CreateObject("Cam");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(c.position);
        cam->transform().SetEulerAngles(c.euler);
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographic = c.orthographic;
        camera->orthographicSize = 6;
        camera->farClipPlane = 40;
        return camera;
    }
};

TEST_P(CullingTest, SkippingUnseenRenderersLeavesTheFrameAsItWas) {
    Camera* camera = AddCamera(GetParam());
    // A fixed seed builds the same scene on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    GameObject* dancer = CreateObject("Dancer"); // an animated parent moves its children off their pose
    auto* animator = dancer->AddComponent<Animator>();
    animator->SetClip("DummyIdle", {"hop", 1, "hop"});
    // Half a second into the clip, so that the children are collected away from their rest pose.
    animator->Advance(0.5f);
    for (int i = 0; i < 800; ++i) {
        GameObject* go =
            CreateObject("thing" + std::to_string(i), i % 7 == 0 ? &dancer->transform() : nullptr);
        // Crowded about the edges of the view, where culling must not be too eager.
        go->transform().SetPosition(
            camera->ViewportToWorldPoint({uniform(-0.3f, 1.3f), uniform(-0.3f, 1.3f), uniform(-1, 42)}));
        go->transform().SetEulerAngles({uniform(0, 360), uniform(0, 360), 0});
        go->transform().SetLocalScale({uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)});
        if (i % 3 == 0) {
            auto* s = go->AddComponent<SpriteRenderer>();
            s->sprite = "glow";
            s->billboard = i % 2 == 0;
            s->castShadow = i % 5 == 0;
            s->size = {uniform(0.5f, 3), uniform(0.5f, 3)};
            s->pivot = {uniform(0, 1), uniform(0, 1)};
        } else {
            auto* m = go->AddComponent<MeshRenderer>();
            // Multiples of three went to the sprites, so i % 6 yields only the shapes 1, 2, 4 and
            // 5.
            m->shape = static_cast<MeshShape>(i % 6);
            m->castShadow = i % 4 == 0;
        }
    }
    DrawList culled, full;
    ASSERT_TRUE(SceneRenderer::CollectWorld(640, 360, culled));
    // The last argument turns culling off. No frame runs between the two calls, so both see the
    // same poses.
    ASSERT_TRUE(SceneRenderer::CollectWorld(640, 360, full, false));
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(full.items().empty());
    EXPECT_EQ(Describe(culled), Describe(full));
}

TEST_P(CullingTest, OnlyRenderersWhollyOutsideTheViewAreSkipped) {
    const CameraCase& c = GetParam();
    AddCamera(c);
    struct Where {
        const char* name;
        glm::vec3 local; // in the camera's frame: x right, y up, z ahead
        bool asked;
    };
    // The probe's box reaches at least 0.5 along the view direction, however the camera is turned.
    // Centred at 40.3 it therefore starts at 39.8 or nearer and crosses the far plane, while at 45
    // it stays beyond it.
    const Where places[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"beyond the far plane", {0, 0, 45}, false},
        {"straddling the far plane", {0, 0, 40.3f}, true},
        {"far to the right", {60, 0, 10}, false},
        {"far above", {0, 60, 10}, false},
        {"just behind the near plane, reaching past it", {0, 0, -0.1f}, true},
    };
    const Transform& cam = FindObject("Cam")->transform();
    for (const Where& w : places) {
        GameObject* go = CreateObject(w.name);
        // Turns the place from the camera's frame into world space, so one table serves both
        // cameras.
        go->transform().SetPosition(cam.TransformPoint(w.local));
        auto* probe = go->AddComponent<Probe>();
        DrawList list;
        SceneRenderer::CollectWorld(640, 360, list);
        // Only whether the probe was asked matters, not how many times.
        EXPECT_EQ(probe->collected > 0, w.asked) << w.name;
        // Leaves each later pass with a single enabled probe.
        probe->SetEnabled(false);
    }
}

// Both views are turned about two axes, so the sides of the view do not line up with the world
// axes. The two projections bound it differently: a widening pyramid and a straight box.
const CameraCase Cameras[] = {
    {"perspective", false, {0, 8, -12}, {30, 10, 0}},
    {"orthographic", true, {3, 20, 5}, {80, -30, 0}},
};
INSTANTIATE_TEST_SUITE_P(Cameras, CullingTest, ::testing::ValuesIn(Cameras),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
