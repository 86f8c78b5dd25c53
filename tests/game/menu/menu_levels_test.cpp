// MenuLevels: the strip's ends, snapping to the nearest level, the band in which a press starts a
// drag, the panel that follows the centred level's lock, the scene each level opens, and the set-up
// problems it reports while working with what it has.
#include "MenuFixture.hpp"

#include "engine/Log.hpp"
#include "game/menu/MenuLevelScene.hpp"

#include <algorithm>

using engine::LogCapture;
using testing_support::MenuTest;

namespace {
const glm::vec4 kGlow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kPlain{1.0f};
} // namespace

class MenuLevelsTest : public MenuTest {
protected:
    glm::vec4 FrameColor(int level) const {
        return menu->transform()
            .GetChild(level)
            ->Find("Frame")
            ->gameObject()
            .GetComponent<engine::SpriteRenderer>()
            ->color;
    }
};

TEST_F(MenuLevelsTest, FiveLevelsSixApartKeepTheStripBetweenTheLastLevelAndTheFirst) {
    Build({.starsNeeded = {0, 0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(menu->minX, -24);
    EXPECT_FLOAT_EQ(menu->maxX, 0);

    float lowest = 0, highest = -24;
    const glm::vec2 from{683, 384};
    Press(from);
    for (int i = 1; i <= 20; ++i) { // six screen widths to the left: far past the last level
        MoveTo(from + glm::vec2(-410.0f * static_cast<float>(i), 0));
        lowest = std::min(lowest, StripX());
    }
    Release();
    EXPECT_FLOAT_EQ(lowest, -24);
    EXPECT_FLOAT_EQ(StripX(), -24);
    EXPECT_EQ(menu->GetCurrentLevelIndex(), 4);

    Press(from);
    for (int i = 1; i <= 20; ++i) {
        MoveTo(from + glm::vec2(410.0f * static_cast<float>(i), 0));
        highest = std::max(highest, StripX());
    }
    Release();
    EXPECT_FLOAT_EQ(highest, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
}

TEST_F(MenuLevelsTest, AReleaseSnapsToTheNearestLevelAndTheLowerOneOnATie) {
    struct Case {
        float x;
        int level;
    };
    for (const Case c : {Case{-8.9f, 1}, Case{-9.0f, 1}, Case{-9.1f, 2}, Case{-0.4f, 0}, Case{-21.5f, 4}}) {
        SCOPED_TRACE(c.x);
        Build({.starsNeeded = {0, 0, 0, 0, 0}});
        PlaceStrip(c.x);
        EXPECT_EQ(menu->GetCurrentLevelIndex(), c.level);
        Click({683, 384}); // a press in the band and a release where it went down
        EXPECT_FLOAT_EQ(menu->targetPosition.x, -6.0f * static_cast<float>(c.level));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(FrameColor(i), i == c.level ? kGlow : kPlain) << "level " << i;
        RunFrames(30, 0.05);
        EXPECT_NEAR(StripX(), -6.0f * static_cast<float>(c.level), 1e-3);
        engine::SceneManager::CreateScene("Test");
        buttons.clear();
        locks.clear();
    }
}

TEST_F(MenuLevelsTest, ADragAcrossTheScreenMovesTheStripByOneAndAFifthLevelSpacings) {
    Build({.starsNeeded = {0, 0, 0, 0, 0}});
    Press({100, 384});
    MoveTo({100 - 683, 384}); // half the width
    EXPECT_NEAR(menu->targetPosition.x, -0.5f * 1.2f * 6.0f, 1e-4);
    Release();
    EXPECT_FLOAT_EQ(menu->targetPosition.x, -6); // -3.6 is nearest to level 2
}

// A tap on a card in view glides the strip to that card, two cards away as well as one, and back
// (a tap once only snapped to the card already centred: choosing meant dragging, one card a drag).
TEST_F(MenuLevelsTest, ATapOnACardGlidesTheStripToIt) {
    Build({.starsNeeded = {0, 0, 0, 0, 0}});
    struct Case {
        float cardX; // where the tapped card is on screen, world units from the centre
        int level;
    };
    for (const Case c : {Case{12, 2}, Case{6, 3}, Case{-12, 1}, Case{2.9f, 1}, Case{3.1f, 2}}) {
        SCOPED_TRACE(c.cardX);
        Click(ScreenOf(glm::vec3(c.cardX, 0, 0)));
        EXPECT_FLOAT_EQ(menu->targetPosition.x, -6.0f * static_cast<float>(c.level));
        EXPECT_EQ(FrameColor(c.level), kGlow);
        EXPECT_TRUE(panel->activeSelf());
        RunFrames(30, 0.05);
        EXPECT_EQ(menu->GetCurrentLevelIndex(), c.level);
    }
}

TEST_F(MenuLevelsTest, OnlyPressesStrictlyInsideTheBandStartADrag) {
    struct Case {
        float worldY;
        bool drags;
    };
    for (const Case c : {Case{5.2f, false}, Case{-5.2f, false}, Case{4.8f, true}, Case{-4.8f, true}}) {
        SCOPED_TRACE(c.worldY);
        Build();
        const glm::vec2 at = ScreenOf(glm::vec3(0, c.worldY, 0));
        Press(at);
        EXPECT_EQ(menu->isDragging, c.drags);
        EXPECT_EQ(panel->activeSelf(), !c.drags) << "a drag hides the panel until the strip snaps";
        MoveTo(at + glm::vec2(-700, 0));
        Release();
        EXPECT_EQ(StripX() < -1, c.drags);
        EXPECT_TRUE(panel->activeSelf());
        engine::SceneManager::CreateScene("Test");
        buttons.clear();
        locks.clear();
    }
}

TEST_F(MenuLevelsTest, ThePanelShowsOnlyWhileTheCentredLevelIsUnlocked) {
    Build({.starsNeeded = {0, 3, 0}});
    ASSERT_EQ(counterText->text, "0");
    EXPECT_TRUE(panel->activeSelf());
    auto* lockedChain = locks[1]->chainSprite.get();
    EXPECT_TRUE(lockedChain->enabled());
    EXPECT_TRUE(locks[1]->starsToUnlockObject->activeSelf());
    EXPECT_FALSE(locks[0]->chainSprite->enabled());

    Drag(-DragPixelsFor(6)); // onto the locked level 2
    EXPECT_EQ(menu->GetCurrentLevelIndex(), 1);
    EXPECT_FALSE(panel->activeSelf());
    Drag(-DragPixelsFor(6)); // onto level 3, unlocked again
    EXPECT_EQ(menu->GetCurrentLevelIndex(), 2);
    EXPECT_TRUE(panel->activeSelf());

    counterText->text = "3"; // enough stars: the lock opens on the next frame
    RunFrames(1, 0.1);
    EXPECT_FALSE(lockedChain->enabled());
    EXPECT_FALSE(locks[1]->starsToUnlockObject->activeSelf());
    Drag(DragPixelsFor(6));
    EXPECT_EQ(menu->GetCurrentLevelIndex(), 1);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(MenuLevelsTest, EachLevelOpensItsNamedSceneOrTheOneOfItsPlace) {
    Build({.starsNeeded = {0, 0, 0, 0}});
    menu->transform().GetChild(3)->gameObject().AddComponent<Zelvorn::MenuLevelScene>()->sceneName =
        "level_endless";
    menu->transform().GetChild(1)->gameObject().AddComponent<Zelvorn::MenuLevelScene>(); // empty: the default
    EXPECT_EQ(menu->GetSceneName(0), "level_1");
    EXPECT_EQ(menu->GetSceneName(1), "level_2");
    EXPECT_EQ(menu->GetSceneName(2), "level_3");
    EXPECT_EQ(menu->GetSceneName(3), "level_endless");
}

TEST_F(MenuLevelsTest, SetUpProblemsAreLoggedAndTheMenuWorksWithWhatItHas) {
    {
        LogCapture log;
        Build({.starsNeeded = {0, 0}, .panel = false});
        EXPECT_TRUE(log.Contains("MenuLevels could not find a difficulty button to locate the panel."));
        Drag(-DragPixelsFor(6));
        EXPECT_EQ(menu->GetCurrentLevelIndex(), 1) << "the strip still scrolls without a panel";
    }
    {
        engine::SceneManager::CreateScene("Test");
        locks.clear();
        Build({.starsNeeded = {0, 0, 0}});
        LogCapture log;
        // a second strip: its level 1 has no frame and its level 0 a frame without a sprite, no lock
        engine::GameObject* strip = engine::CreateObject("Strip2");
        engine::CreateObject("Frame", &engine::CreateObject("A", &strip->transform())->transform());
        engine::CreateObject("B", &strip->transform());
        auto* second = strip->AddComponent<Zelvorn::MenuLevels>();
        RunFrames(1, 0.1);
        EXPECT_TRUE(log.Contains("Could not find a child object named 'frame' on Level 1."));
        EXPECT_TRUE(log.Contains("'Frame' object of Level 0 has no sprite renderer"));
        EXPECT_EQ(second->levelPositionsX.size(), 2u);
        EXPECT_FALSE(panel->activeSelf()) << "a level without a lock never shows the panel";
    }
    {
        engine::SceneManager::CreateScene("Test");
        LogCapture log;
        engine::GameObject* cam = engine::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        auto* empty = engine::CreateObject("Strip")->AddComponent<Zelvorn::MenuLevels>();
        RunFrames(1, 0.0);
        EXPECT_TRUE(log.Contains("no level objects to scroll"));
        Drag(-500);
        EXPECT_FLOAT_EQ(empty->transform().position().x, 0);
    }
    {
        engine::SceneManager::CreateScene("Test");
        LogCapture log;
        engine::GameObject* strip = engine::CreateObject("Strip");
        engine::CreateObject("Level1", &strip->transform());
        strip->AddComponent<Zelvorn::MenuLevels>();
        RunFrames(1, 0.0);
        EXPECT_TRUE(log.Contains("no main camera"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
}
