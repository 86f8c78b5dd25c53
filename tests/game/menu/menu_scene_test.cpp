// The shipped menu scene: the levels on its strip and the scenes they open, buttons a finger can hit,
// the counter, the locks and the tutorial as the first frame leaves them, every motion effect among
// its decorations, and the frame-rate settings it makes.
#include "support/GameTest.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/Difficulty.hpp"
#include "game/menu/MenuLevels.hpp"
#include "game/menu/Stars.hpp"
#include "game/menu/TotalStars.hpp"
#include "game/menu/UnlockStarsNeeded.hpp"
#include "game/util/OscillateMove.hpp"
#include "game/util/OscillateRotate.hpp"
#include "game/util/RotateYAxis.hpp"
#include "game/util/UI_AnimateScale.hpp"
#include "game/util/UI_Flashing.hpp"

#include <cmath>

using namespace Zelvorn;

// Every test in this fixture starts from the scene as the game ships it, loaded by name and run
// for one frame, so the expectations describe the state after the first frame and not the values
// stored in the scene.
class MenuSceneTest : public testing_support::GameTest {
protected:
    // A fatal failure here keeps the test body from running, so the bodies use menu without
    // checking it for null. The frame comes before the look-up so that start-up work is done by
    // the time a test reads anything.
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Menu", &error)) << error;
        RunFrames(1, 1.0 / 60);
        menu = engine::FindObjectOfType<MenuLevels>();
        ASSERT_NE(menu, nullptr);
    }
    MenuLevels* menu = nullptr;
};

TEST_F(MenuSceneTest, TheStripHoldsTheFiveLevelsAndTheEndlessOneEachWithAFrameAndALock) {
    const char* scenes[] = {"level_1", "level_2", "level_3", "level_4", "level_5", "level_endless"};
    // The size is asserted because the loop below indexes 0 to 5.
    ASSERT_EQ(menu->levelPositionsX.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(scenes[i]);
        EXPECT_EQ(menu->GetSceneName(i), scenes[i]);
        EXPECT_TRUE(menu->levelFrames[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(menu->levelUnlocks[static_cast<std::size_t>(i)]);
        EXPECT_EQ(menu->levelUnlocks[static_cast<std::size_t>(i)]->IsUnlocked(), i == 0) << "no stars yet";
    }
    EXPECT_EQ(engine::FindObjectOfType<TotalStars>()->textMesh->text, "0");
    ASSERT_TRUE(menu->difficultyPanel);
    EXPECT_TRUE(menu->difficultyPanel->activeSelf());
}

TEST_F(MenuSceneTest, TheDifficultyButtonsAreLargeEnoughForAFingerAndTheTutorialWaitsHidden) {
    const auto buttons = engine::FindObjectsOfType<Difficulty>();
    ASSERT_EQ(buttons.size(), 3u);
    for (Difficulty* b : buttons) {
        SCOPED_TRACE(b->gameObject().name);
        auto* box = b->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const engine::Bounds bounds = box->bounds();
        // Two opposite corners of the collider's world box are projected to the screen, and the
        // absolute differences give its height and width there whichever corner lands lower. Both
        // must reach 48.
        engine::Camera* cam = engine::Camera::main();
        const glm::vec3 low = cam->WorldToScreenPoint(bounds.min());
        const glm::vec3 high = cam->WorldToScreenPoint(bounds.max());
        EXPECT_GE(std::abs(high.y - low.y), 48.0f);
        EXPECT_GE(std::abs(high.x - low.x), 48.0f);
        EXPECT_LT(bounds.max().y, menu->worldLowY) << "a press on a button must not start a drag";
        ASSERT_TRUE(b->tutorialObject);
        EXPECT_FALSE(b->tutorialObject->activeSelf());
    }
}

TEST_F(MenuSceneTest, DecorationsUseEveryMotionEffectAndTheFirstFrameSetsTheFrameRate) {
    // These look-ups omit the argument that the UI_Flashing one passes to reach into the hidden
    // tutorial, so each effect must be present on an active object.
    EXPECT_FALSE(engine::FindObjectsOfType<OscillateMove>().empty());
    EXPECT_FALSE(engine::FindObjectsOfType<OscillateRotate>().empty());
    EXPECT_FALSE(engine::FindObjectsOfType<RotateYAxis>().empty());
    EXPECT_FALSE(engine::FindObjectsOfType<UI_AnimateScale>().empty());
    // the flashing tutorial hint is inside the hidden tutorial
    EXPECT_GE(engine::FindObjectsOfType<UI_Flashing>(true).size(), 2u);
    EXPECT_EQ(engine::QualitySettings::vSyncCount, 0);
    EXPECT_EQ(engine::Application::targetFrameRate, 120);
}

// A card's texts hang on the card: when the strip glides, each text stays over its object.
TEST_F(MenuSceneTest, TextsOfACardStayOverItWhileTheStripMoves) {
    // The card is addressed by its path from the strip, and its text is a separate UI element
    // below it. The test compares the title's world position, projected through the camera, with
    // the text's own screen position.
    engine::GameObject* title = engine::FindObject("LevelStrip/Level2/Title");
    ASSERT_NE(title, nullptr);
    auto* item =
        title->transform().Find("Label/Item")->gameObject().GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(item, nullptr);
    menu->targetPosition.x = -6;
    // The comparison is made after each single frame while the strip is still gliding, so a text
    // that followed its card one frame late would be caught.
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1, 1.0 / 60);
        const glm::vec3 seen = engine::Camera::main()->WorldToScreenPoint(title->transform().position());
        EXPECT_NEAR(item->position().x, seen.x, 0.5f);
        EXPECT_NEAR(item->position().y, seen.y, 0.5f);
    }
    // 120 frames of 1/60 s give the glide two seconds to finish. With the strip at x = -6 the
    // second card stands in the centre, and 683 is half of a width of 1366.
    RunFrames(120, 1.0 / 60);
    EXPECT_NEAR(item->position().x, 683, 0.5f) << "level 2 centred: its title in the middle";
}
