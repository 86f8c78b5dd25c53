// Drag status: while a tower is dragged, the "Invalid Pos" label and a red range indicator where it
// cannot go, the placement stripes and path indicators shown; after the drag all of it goes, the
// path indicators once a wave has started; outside drag-and-drop building the overlay is off.
#include "support/TowerFixture.hpp"
#include "support/UiScene.hpp"

#include "engine/Input.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIDnDStatusOverlay.hpp"

using namespace Zelvorn;

namespace {

// Fixture for the drag overlay. It builds a platform, a tower template, a spawn manager and the
// tagged scene objects, then moves a simulated pointer so that the manager and the overlay react
// as they do in play.
class DnDStatusTest : public testing_support::TowerFixture {
protected:
    UIDnDStatusOverlay* MakeOverlay(UIControl::_BuildMode mode) {
        cam = MakeCamera();
        platform = MakeSolidPlatform({0, 0, 0}, 3, 3);
        templ = NewTower([](UnitTower& t) {
            t.prefabID = 1;
            t.isPreview = true;
        });
        MakeManager();
        // Index -1 means that no wave has started, the state in which the routes may stay visible.
        spawn = MakeSpawnManager(false);
        spawn->currentWaveIdx = -1;

        testing_support::MakeConfigured<UIControl>("UIControl", [&](UIControl& c) { c.buildMode = mode; });

        // The overlay is given no pointer to the path line or the stripes; their tags are what it
        // can find them by, so both must exist before it starts.
        engine::GameObject* path = engine::CreateObject("PathLine");
        path->tag = "PathIndicatorTag";
        pathLine = path->AddComponent<engine::LineRenderer>();
        engine::GameObject* stripes = engine::CreateObject("Stripes");
        stripes->tag = "GizmosStripesTag";
        stripe = stripes->AddComponent<engine::SpriteRenderer>();
        range = engine::CreateObject("RangeIndicator")->AddComponent<engine::LineRenderer>();
        // An unusual colour that is clearly not red, so the later comparison shows that this very
        // colour came back and not some default.
        range->material.emissionColor = {0.1f, 0.2f, 0.3f, 1};

        engine::GameObject* canvas = testing_support::MakeCanvas();
        engine::GameObject* o = engine::CreateObject("DnDStatus", &canvas->transform());
        o->AddComponent<engine::ui::RectTransform>();
        // Inactive until dndLabel is assigned, so the overlay does not start with a null label.
        o->SetActive(false);
        auto* overlay = o->AddComponent<UIDnDStatusOverlay>();
        engine::GameObject* label = engine::CreateObject("Label", &o->transform());
        label->AddComponent<engine::ui::RectTransform>();
        overlay->dndLabel = label->AddComponent<engine::ui::Text>();
        label->SetActive(false);
        o->SetActive(true);
        RunFrames(3); // the stripes are gathered at the end of the first frame
        return overlay;
    }

    // Turns a world position into a mouse position and queues it as input, then runs the one frame
    // that consumes it. It needs cam, so MakeOverlay must come first.
    void PointAt(const glm::vec3& world) {
        engine::Input::QueueFrame(
            engine::Input::NextFrameBase().MoveMouse(glm::vec2(cam->WorldToScreenPoint(world))));
        RunFrames(1);
    }

    engine::Camera* cam = nullptr;
    BuildPlatform* platform = nullptr;
    UnitTower* templ = nullptr;
    SpawnManager* spawn = nullptr;
    engine::LineRenderer* pathLine = nullptr;
    engine::SpriteRenderer* stripe = nullptr;
    engine::LineRenderer* range = nullptr;
};

// Takes one drag through a forbidden spot, a free node and the end of the drag, then starts a
// wave, checking the overlay at each stage.
TEST_F(DnDStatusTest, ADraggedTowerShowsWhereItCannotGo) {
    UIDnDStatusOverlay* overlay = MakeOverlay(UIControl::_BuildMode::DragNDrop);
    ASSERT_TRUE(overlay->gameObject().activeSelf());
    // Read before the drag, since the overlay recolours the same material while the position is
    // invalid.
    const glm::vec4 normal = range->material.emissionColor;
    EXPECT_FALSE(stripe->enabled()) << "no stripes before a drag";

    ASSERT_NE(TowerManager::CreateDragNDropTower(*templ), nullptr);
    RunSeconds(0.2);      // the manager starts following the pointer after its pause
    PointAt({12, 0, 12}); // off the platform
    // Pointing twice at the same place runs a second frame, so the result does not hang on whether
    // the manager or the overlay updates first within a frame.
    PointAt({12, 0, 12});
    EXPECT_TRUE(overlay->dndLabel->gameObject().activeSelf());
    EXPECT_EQ(overlay->dndLabel->text, "Invalid Pos");
    EXPECT_EQ(range->material.emissionColor, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(stripe->enabled());
    EXPECT_TRUE(pathLine->enabled());

    PointAt(platform->GetNode(4)->GetPos());
    PointAt(platform->GetNode(4)->GetPos());
    // The text is emptied here, while the label object itself is checked for being hidden after
    // the drag.
    EXPECT_EQ(overlay->dndLabel->text, "") << "a free node is fine";
    EXPECT_EQ(range->material.emissionColor, normal);

    TowerManager::ExitDragNDropPhase();
    RunSeconds(0.3);
    EXPECT_FALSE(overlay->dndLabel->gameObject().activeSelf());
    EXPECT_FALSE(stripe->enabled());
    EXPECT_TRUE(pathLine->enabled()) << "the routes stay shown until the first wave";
    // Going from -1 to 0 marks the first wave. No event is raised, so the overlay has to notice
    // the change by itself in the next frame.
    spawn->currentWaveIdx = 0;
    RunFrames(1);
    EXPECT_FALSE(pathLine->enabled());
}

TEST_F(DnDStatusTest, OutsideDragAndDropBuildingTheOverlayIsOff) {
    // Whatever MakeOverlay activated, the overlay has to switch its own object off once it has
    // seen the build mode.
    UIDnDStatusOverlay* overlay = MakeOverlay(UIControl::_BuildMode::PointNBuild);
    EXPECT_FALSE(overlay->gameObject().activeSelf());
}

} // namespace
